/*
 * Checks how the root writes, reads and attaches values, and which error code a refused call
 * gives. One table of setter cases drives two tests: the first runs each setter on its own kind,
 * the second on the other kinds. The tests on object parameters separate owning parameters, where
 * replacing or clearing destroys the old child, from references, where it does not. Refusals are
 * often followed by reads or counter checks, because a refused call must leave the tree as it was.
 * Tests use their own roots, so counters and handles do not carry over.
 */
#include <functional>
#include <stdexcept>

#include "SampleSpec.h"

namespace {

using ovtest::at;
using Code = OV::Error::Code;
using OV::ParameterType;
using Setter = std::function<void(OV::Orvane&, const orv3_1::ValueLoc&)>;

// One setter with the kind it belongs to. The second test also uses kind and initial to build a
// parameter that another setter must refuse.
struct SetterCase {
  const char* label;
  ParameterType kind;
  nlohmann::json initial;  // stored before the setter runs
  Setter set;
  // The stored value as JSON; it differs from initial, so a setter that does nothing is noticed.
  nlohmann::json expected;
};

// A plain kind and its E variant go through the same setter, as do text and enum. 4000000000 is
// above the signed 32-bit maximum of 2147483647 and so shows that unsigned values keep their full
// range. The float case expects 0.1f widened to double, which is not the double 0.1.
std::vector<SetterCase> setterCases() {
  return {
      {"int", ParameterType::Int, 1, [](OV::Orvane& r, const auto& l) { r.setIntAt(l, -42); }, -42},
      {"int E", ParameterType::IntE, 1, [](OV::Orvane& r, const auto& l) { r.setIntAt(l, 5); }, 5},
      {"unsigned", ParameterType::Unsigned, 1u,
       [](OV::Orvane& r, const auto& l) { r.setUnsignedAt(l, 4000000000u); }, 4000000000u},
      {"unsigned E", ParameterType::UnsignedE, 1u,
       [](OV::Orvane& r, const auto& l) { r.setUnsignedAt(l, 3u); }, 3u},
      {"double", ParameterType::Double, 1.0,
       [](OV::Orvane& r, const auto& l) { r.setDoubleAt(l, 2.0); }, 2.0},
      {"double E", ParameterType::DoubleE, 1.0,
       [](OV::Orvane& r, const auto& l) { r.setDoubleAt(l, -0.5); }, -0.5},
      {"float", ParameterType::Float, 1.0,
       [](OV::Orvane& r, const auto& l) { r.setFloatAt(l, 0.1f); }, static_cast<double>(0.1f)},
      {"float E", ParameterType::FloatE, 1.0,
       [](OV::Orvane& r, const auto& l) { r.setFloatAt(l, 3.5f); }, 3.5},
      {"bool", ParameterType::Bool, false,
       [](OV::Orvane& r, const auto& l) { r.setBoolAt(l, true); }, true},
      {"bool E", ParameterType::BoolE, true,
       [](OV::Orvane& r, const auto& l) { r.setBoolAt(l, false); }, false},
      {"string", ParameterType::String, "a",
       [](OV::Orvane& r, const auto& l) { r.setStringAt(l, "steel"); }, "steel"},
      {"enum", ParameterType::Enum, "a",
       [](OV::Orvane& r, const auto& l) { r.setStringAt(l, "FINE"); }, "FINE"},
  };
}

TEST(Setters, EachSetterReplacesAppendsAndRefusesPastTheEnd) {
  for (const auto& c : setterCases()) {
    SCOPED_TRACE(c.label);
    OV::Orvane root;
    // The parameter starts with one value, so index 0 replaces and index 1, equal to the size,
    // appends.
    const OV::Node o = OV::Builder(root).object("Thing").param("p", c.kind, c.initial);
    c.set(root, at(o, "p", 0));  // replace
    EXPECT_EQ(root.getValueAt(at(o, "p", 0)), c.expected);
    c.set(root, at(o, "p", 1));  // append
    EXPECT_EQ(root.getParamSize({o.handle(), "p"}), 2u);
    EXPECT_EQ(root.getValueAt(at(o, "p", 1)), c.expected);
    // The size is now 2, so only index 2 could append; index 3 would leave a gap and is refused,
    // and so is the index that stands for the whole parameter.
    EXPECT_OV_ERROR(c.set(root, at(o, "p", 3)), Code::IndexOutOfRange);
    EXPECT_OV_ERROR(c.set(root, at(o, "p", OV::kWholeParam)), Code::IndexOutOfRange);
    EXPECT_EQ(root.getParamSize({o.handle(), "p"}), 2u);
    EXPECT_OV_ERROR(c.set(root, at(o, "missing", 0)), Code::NoParameter);
    // The handle is expected to name no object in this small root. It gives a different error from
    // a missing parameter on an existing object.
    EXPECT_OV_ERROR(c.set(root, orv3_1::ValueLoc(987654, "p", 0)), Code::NoObject);
    EXPECT_OV_ERROR(c.set(root, orv3_1::ValueLoc(0, "p", 0)), Code::NoObject);
  }
}

TEST(Setters, EverySetterRefusesEveryOtherKindAndLeavesTheValue) {
  const auto cases = setterCases();
  for (const auto& setter : cases) {
    for (const auto& target : cases) {
      // Pairs that share a setter are left out: a kind with its E variant, and text with enum in
      // both directions.
      const bool sameFamily =
          OV::baseKind(setter.kind) == OV::baseKind(target.kind) ||
          (setter.kind == ParameterType::String && target.kind == ParameterType::Enum) ||
          (setter.kind == ParameterType::Enum && target.kind == ParameterType::String);
      if (sameFamily) continue;
      SCOPED_TRACE(std::string(setter.label) + " on " + target.label);
      OV::Orvane root;
      const OV::Node o = OV::Builder(root).object("Thing").param("p", target.kind, target.initial);
      EXPECT_OV_ERROR(setter.set(root, at(o, "p", 0)), Code::WrongKind);
      // The refused call must not have converted or cleared the stored value.
      EXPECT_EQ(root.getValueAt(at(o, "p", 0)), target.initial);
    }
  }
  OV::Orvane root;
  // Both parameters are declared without values, so index 0 would be a valid append and the kind
  // is the only reason to refuse.
  const OV::Node o = OV::Builder(root)
                         .object("Thing")
                         .declare("j", ParameterType::Json)
                         .declare("o", ParameterType::Object);
  for (const auto& setter : cases) {
    EXPECT_OV_ERROR(setter.set(root, at(o, "j", 0)), Code::WrongKind);
    EXPECT_OV_ERROR(setter.set(root, at(o, "o", 0)), Code::WrongKind);
  }
}

TEST(Setters, NullTextIsRefused) {
  OV::Orvane root;
  const OV::Node o = OV::Builder(root).object("Thing").param("s", "x");
  // A null pointer is an error and not an empty text; the old value stays.
  EXPECT_OV_ERROR(root.setStringAt(at(o, "s"), nullptr), Code::BadValue);
  EXPECT_STREQ(root.getStringAt(at(o, "s")), "x");
}

TEST(Setters, ReadersAreStrictAboutKindAndIndex) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  EXPECT_EQ(root.getIntAt(at(s.part, "simulateAs")), 2);
  EXPECT_EQ(root.getUnsignedAt(at(s.gravity, "appId")), 7u);
  EXPECT_DOUBLE_EQ(root.getDoubleAt(at(s.part, "offsets", 2)), 2.0);
  EXPECT_EQ(root.getFloatAt(at(s.part, "weight")), 1.25f);
  EXPECT_TRUE(root.getBoolAt(at(s.heat, "disabled")));
  EXPECT_STREQ(root.getStringAt(at(s.part, "finish")), "matte");
  EXPECT_TRUE(std::isnan(root.getFloatAt(at(s.state1, "maximumStress"))));
  // Weight is stored as a float, and reading it as a double is refused instead of widened.
  EXPECT_OV_ERROR(root.getDoubleAt(at(s.part, "weight")), Code::WrongKind);
  // Readers accept existing indexes only: index 1 of a single value is refused here, although a
  // setter would append there.
  EXPECT_OV_ERROR(root.getIntAt(at(s.part, "simulateAs", 1)), Code::IndexOutOfRange);
  EXPECT_OV_ERROR(root.getIntAt(at(s.part, "nope")), Code::NoParameter);
  EXPECT_OV_ERROR(root.getValueAt(at(s.part, "offsets", 3)), Code::IndexOutOfRange);
  // Asking for the size does not throw: a missing parameter and a handle without an object both
  // give 0.
  EXPECT_EQ(root.getParamSize({s.part.getHandle(), "nope"}), 0u);
  EXPECT_EQ(root.getParamSize({0, "offsets"}), 0u);
}

TEST(Setters, SetObjectAtAttachesReplacesAndClears) {
  OV::Orvane root;
  const OV::Builder b(root);
  const auto s = ovtest::makeSample(root);
  const OV::Node extra =
      b.object("Orthotropic").list("yieldStress", ParameterType::Double, {1.0, 2.0});
  // Taken after extra exists, so the later difference counts only what the calls below destroy.
  const auto before = root.counters();

  // The part has one material, so index 1 appends. From then on the part owns extra, which shows
  // in its parent handle and its location.
  root.setObjectAt(at(s.part, "materials", 1), extra.handle());  // append
  EXPECT_EQ(root.getObjectAt(at(s.part, "materials", 1)), extra.handle());
  EXPECT_EQ(root.getParentHandle(extra.handle()), s.part.getHandle());
  OV::OrvaneValueLoc loc;
  ASSERT_TRUE(extra.object().getValueLocInParent(loc));
  EXPECT_EQ(loc.getName(), "materials");
  EXPECT_EQ(loc.getIndex(), 1u);

  const OV::Node replacement = b.object("Anisotropic");
  root.setObjectAt(at(s.part, "materials", 0),
                   replacement.handle());  // replace destroys the old child
  EXPECT_FALSE(s.material.exists());
  EXPECT_EQ(root.getObjectAt(at(s.part, "materials", 0)), replacement.handle());
  EXPECT_EQ(root.counters().destroyed, before.destroyed + 1);

  // Clearing empties the slot but does not remove it: the size stays 2, and extra can still be
  // found at index 1.
  root.setObjectAt(at(s.part, "materials", 0), OV::kNoHandle);  // clear destroys too
  EXPECT_FALSE(replacement.object().exists());
  EXPECT_EQ(root.getObjectAt(at(s.part, "materials", 0)), OV::kNoHandle);
  EXPECT_EQ(root.getParamSize({s.part.getHandle(), "materials"}), 2u);
}

TEST(Setters, SetObjectAtRefusesWhatWouldCorruptTheTree) {
  OV::Orvane root;
  const OV::Builder b(root);
  const auto s = ovtest::makeSample(root);
  // Has no parent, so it could be attached; each refusal that uses it must therefore have another
  // cause.
  const OV::Node loose = b.object("Isotropic");
  const auto created = root.counters().created;
  // The state already has a parent, and an object must be detached before it can be attached
  // elsewhere.
  EXPECT_OV_ERROR(root.setObjectAt(at(s.part, "materials", 0), s.state0.getHandle()),
                  Code::NotDetached);
  EXPECT_OV_ERROR(root.setObjectAt(at(s.state0, "maximumStress", 0), loose.handle()),
                  Code::WrongKind);
  EXPECT_OV_ERROR(root.setObjectAt(at(s.part, "materials", 2), loose.handle()),
                  Code::IndexOutOfRange);
  // Index 1 would be a valid append, which leaves the unknown handle as the cause.
  EXPECT_OV_ERROR(root.setObjectAt(at(s.part, "materials", 1), 777777), Code::NoObject);
  // The top cannot go below its own descendant, nor an object below itself.
  EXPECT_OV_ERROR(root.setObjectAt(at(s.state0, "sub", 0), s.spec.getHandle()), Code::NoParameter);
  // Only after this declaration does the same call get as far as the cycle check. The
  // specification has no parent, so it is not refused as attached, but it is an ancestor of the
  // state.
  root.declareParam(s.state0.getHandle(), "sub", ParameterType::Object);
  EXPECT_OV_ERROR(root.setObjectAt(at(s.state0, "sub", 0), s.spec.getHandle()), Code::Cycle);
  root.declareParam(loose.handle(), "self", ParameterType::Object);
  EXPECT_OV_ERROR(root.setObjectAt(at(loose, "self", 0), loose.handle()), Code::Cycle);

  // After all the refusals the material is in place, the loose object has no parent, no slot was
  // added to sub, and nothing was created or destroyed.
  EXPECT_EQ(root.getObjectAt(at(s.part, "materials", 0)), s.material.getHandle());
  EXPECT_EQ(root.getParentHandle(loose.handle()), OV::kNoHandle);
  EXPECT_EQ(root.getParamSize({s.state0.getHandle(), "sub"}), 0u);
  EXPECT_EQ(root.counters().created, created);
  EXPECT_EQ(root.counters().destroyed, 0u);
}

TEST(Setters, SetObjectAtOnAReferenceParameterOnlyRefers) {
  OV::Orvane root;
  const auto s = ovtest::makeSample(root);
  // Heat already belongs to the specification, yet this is accepted, because a reference takes no
  // ownership.
  root.setObjectAt(at(s.part, "loadCase", 0), s.heat.getHandle());
  EXPECT_EQ(root.getObjectAt(at(s.part, "loadCase", 0)), s.heat.getHandle());
  EXPECT_EQ(root.getParentHandle(s.heat.getHandle()), s.spec.getHandle());  // ownership unchanged
  // Index 1 appends a reference from the part to itself; the cycle rule holds for owned children
  // only.
  root.setObjectAt(at(s.part, "loadCase", 1), s.part.getHandle());          // even to itself
  // Clearing a reference leaves its former target alive, unlike clearing an owned child.
  root.setObjectAt(at(s.part, "loadCase", 0), OV::kNoHandle);
  EXPECT_TRUE(s.heat.exists());
  // A reference still has to name an existing object when it is set.
  EXPECT_OV_ERROR(root.setObjectAt(at(s.part, "loadCase", 0), 555555), Code::NoObject);
}

TEST(Setters, SetObjectParamMakesTheParameterHoldExactlyThatObject) {
  OV::Orvane root;
  const OV::Builder b(root);
  const auto s = ovtest::makeSample(root);
  // Gives the part a second material, so the call below has two old children to destroy and must
  // end with a size of 1.
  const auto second = b.on(s.part).add("materials", "Orthotropic");
  const OV::Node fresh = b.object("Anisotropic");
  root.setObjectParam({s.part.getHandle(), "materials"}, fresh.handle());
  EXPECT_EQ(root.getParamSize({s.part.getHandle(), "materials"}), 1u);
  EXPECT_EQ(root.getObjectAt(at(s.part, "materials", 0)), fresh.handle());
  EXPECT_FALSE(s.material.exists());
  EXPECT_FALSE(second.object().exists());
  EXPECT_EQ(root.counters().destroyed, 2u);

  EXPECT_OV_ERROR(root.setObjectParam({s.part.getHandle(), "materials"}, s.state0.getHandle()),
                  Code::NotDetached);
  // Kind and existence of the parameter are checked even when the new value is no object.
  EXPECT_OV_ERROR(root.setObjectParam({s.part.getHandle(), "thickness"}, OV::kNoHandle),
                  Code::WrongKind);
  EXPECT_OV_ERROR(root.setObjectParam({s.part.getHandle(), "nope"}, OV::kNoHandle),
                  Code::NoParameter);
  // The three refused calls have not emptied the parameter, so refusal comes before the old
  // children are dropped.
  EXPECT_EQ(root.getObjectAt(at(s.part, "materials", 0)), fresh.handle());

  root.setObjectParam({s.part.getHandle(), "loadCase"}, s.heat.getHandle());
  EXPECT_EQ(root.getParamSize({s.part.getHandle(), "loadCase"}), 1u);
  EXPECT_EQ(root.getObjectAt(at(s.part, "loadCase", 0)), s.heat.getHandle());
  // Gravity was replaced as a reference only, so it lives on.
  EXPECT_TRUE(s.gravity.exists());
}

// A root whose setters can be made to fail, as a test of the system would do.
class FaultyRoot : public OV::Orvane {
 public:
  bool failDoubles = false;
  // Counts calls that fail on purpose too, since it is raised before the throw.
  int doubleCalls = 0;

  // Throws before the base class is called, so an injected failure leaves the stored value alone.
  void setDoubleAt(const orv3_1::ValueLoc& loc, double value) override {
    ++doubleCalls;
    if (failDoubles) throw std::runtime_error("injected");
    Orvane::setDoubleAt(loc, value);
  }
};

TEST(Setters, DerivedRootCanInjectFaultsWithoutDisturbingTheBuilder) {
  FaultyRoot root;
  root.failDoubles = true;
  // The sample contains doubles such as the thickness; with failDoubles set, building it would
  // throw if the builder used the virtual setter.
  const auto s = ovtest::makeSample(root);  // builds doubles through the non-virtual path
  // Calls go through the base type, so they reach the override by virtual dispatch, as in code
  // that knows only OV::Orvane.
  OV::Orvane& base = root;
  EXPECT_THROW(base.setDoubleAt(at(s.part, "thickness"), 1.0), std::runtime_error);
  // Exactly the one call above; the doubles set by the builder were not counted.
  EXPECT_EQ(root.doubleCalls, 1);
  EXPECT_DOUBLE_EQ(base.getDoubleAt(at(s.part, "thickness")), 2.5);
  root.failDoubles = false;
  base.setDoubleAt(at(s.part, "thickness"), 1.0);
  EXPECT_DOUBLE_EQ(base.getDoubleAt(at(s.part, "thickness")), 1.0);
}

}  // namespace
