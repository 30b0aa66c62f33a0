// The study set-up: what its constructors store and how it answers for the
// solver library's version it holds at the time of the call.
#include <gtest/gtest.h>

#include <brevant/studies/impl/GenerativeSetup.h>

#include "studies/StudyFixtures.h"

namespace Brevant {
namespace {

using Testing::sampleClientVersion;
using Testing::sampleOrvaneVersion;
using Testing::sampleTags;

// Puts all five values of a set-up into one text, so that two set-ups can be compared in one step.
// A value added to the set-up has to be added here, or the copy test will not notice its loss.
std::string describe(const Impl::GenerativeSetup& setup) {
  return setup.getGUID() + "|" + setup.getName() + "|" + json(setup.getOrvaneVersion()).dump() +
         "|" + json(setup.getClientVersion()).dump() + "|" +
         json(setup.getCompatibilityTags()).dump();
}

TEST(GenerativeSetupTest, DefaultHoldsANewGUIDAndDefaultVersions) {
  const Impl::GenerativeSetup first;
  // The second set-up shows that the GUID is made per object and is not a constant.
  const Impl::GenerativeSetup second;
  EXPECT_FALSE(first.getGUID().empty());
  EXPECT_NE(first.getGUID(), second.getGUID());
  EXPECT_EQ(first.getName(), "");
  EXPECT_EQ(first.getOrvaneVersion(), OV::VersionInfo());
  EXPECT_EQ(json(first.getClientVersion()).dump(), json(ClientVersionInfo()).dump());
  EXPECT_TRUE(first.getCompatibilityTags().empty());
}

TEST(GenerativeSetupTest, ValueConstructorStoresExactlyWhatItIsGiven) {
  struct Case {
    const char* name;
    std::string guid;
  };
  // An empty GUID is stored as given; only the default constructor makes one.
  const std::vector<Case> cases = {{"given GUID", "G1"}, {"empty GUID stays empty", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Impl::GenerativeSetup setup(c.guid, "Setup", sampleOrvaneVersion(), sampleClientVersion(),
                                      sampleTags());
    EXPECT_EQ(setup.getGUID(), c.guid);
    EXPECT_EQ(setup.getName(), "Setup");
    EXPECT_EQ(setup.getOrvaneVersion(), sampleOrvaneVersion());
    EXPECT_EQ(json(setup.getClientVersion()).dump(), json(sampleClientVersion()).dump());
    EXPECT_EQ(setup.getCompatibilityTags(), sampleTags());
  }
}

TEST(GenerativeSetupTest, SettersReplaceTheirValues) {
  Impl::GenerativeSetup setup("G", "n", sampleOrvaneVersion(), sampleClientVersion(), sampleTags());
  setup.setOrvaneVersion(OV::VersionInfo(1, 0, 0));
  setup.setClientVersionInfo(ClientVersionInfo());
  // The new map replaces the old one and is not merged into it, so the sample tags must be gone
  // afterwards.
  setup.setCompatibilityTags({{"a", "b"}});
  EXPECT_EQ(setup.getOrvaneVersion(), OV::VersionInfo(1, 0, 0));
  EXPECT_EQ(setup.getClientVersion().clientGUID, "");
  EXPECT_EQ(setup.getCompatibilityTags(), (std::map<std::string, std::string>{{"a", "b"}}));
}

TEST(GenerativeSetupTest, VersionSupportFollowsTheVersionHeldAtTheTimeOfTheCall) {
  Impl::GenerativeSetup setup;
  // A default set-up can be asked at once, without setting a version first.
  EXPECT_TRUE(setup.hasVersionSupport(OV::VersionSupport::SinglePrecisionModeShapes));

  // The same object is asked again after its version changes, so an answer worked out once and
  // kept would be noticed. Version 2.0.0 has thermal results but not modal ones, which puts it
  // between the two limits.
  setup.setOrvaneVersion(OV::VersionInfo(2, 0, 0));
  EXPECT_TRUE(setup.hasVersionSupport(OV::VersionSupport::ThermalResults));
  EXPECT_FALSE(setup.hasVersionSupport(OV::VersionSupport::ModalResults));
}

TEST(GenerativeSetupTest, VersionSupportAsksTheOverridingGetter) {
  class OldSetup : public Impl::GenerativeSetup {
   public:
    // The override leaves the stored version untouched, so hasVersionSupport() gives the answer
    // for 1.0.0 only if it goes through the virtual getter and does not read the member directly.
    OV::VersionInfo getOrvaneVersion() const override { return OV::VersionInfo(1, 0, 0); }
  };
  const OldSetup setup;
  EXPECT_FALSE(setup.hasVersionSupport(OV::VersionSupport::ThermalResults));
}

TEST(GenerativeSetupTest, CopiesAndMovesKeepIdentityAndSetUp) {
  Testing::expectCopiesAndMovesKeepEverything<Impl::GenerativeSetup>(
      [] {
        // The values are not the defaults, so a copy that fell back to a default set-up would give
        // a different text.
        return std::make_unique<Impl::GenerativeSetup>("G", "Setup", sampleOrvaneVersion(),
                                                       sampleClientVersion(), sampleTags());
      },
      [](Impl::GenerativeSetup& setup) { return describe(setup); });
}

}  // namespace
}  // namespace Brevant
