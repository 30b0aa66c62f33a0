/*
 * Checks the type table of a root and what is answered from it: kind tests along the base types,
 * per-root availability switches, types added at run time and the library check behind typed
 * casts. Wrapper statics and table rows must agree, because a wrapper finds its row by index and
 * compares the class name. The last test is independent of any root and pins the codes and texts
 * of the parameter types.
 */
#include "SampleSpec.h"

namespace {

using Code = OV::Error::Code;
using OV::ParameterType;

// Exposes the protected check the way a typed cast of the system reaches it.
struct CastCheck : OV::OrvaneObject {
  // The base function is protected, so only a derived class can call it; this forwards to it
  // unchanged.
  static bool valid(const OV::Orvane* root, OV::TypeIndex index, const char* className) {
    return validateLibrary(root, index, className);
  }
};

TEST(Types, KindTestsFollowTheBaseTypes) {
  OV::Orvane root;
  const OV::Builder b(root);
  struct Case {
    const char* type;
    const char* asKind;
    bool expected;
  };
  // A kind test is true for the type itself and for its bases, and false for derived types and
  // siblings. LoadCaseThermal counts as LoadCase but not the other way round, and an empty name
  // matches nothing.
  const Case cases[] = {
      {"LoadCaseThermal", "LoadCaseThermal", true},
      {"LoadCaseThermal", "LoadCase", true},
      {"LoadCase", "LoadCaseThermal", false},
      {"Part", "Body", true},
      {"Body", "Part", false},
      {"Isotropic", "Material", true},
      {"Anisotropic", "Material", true},
      {"Orthotropic", "Material", true},
      {"Isotropic", "Orthotropic", false},
      {"Anisotropic", "Isotropic", false},
      {"ModeShape_v3", "ModeShape", true},
      {"ModeShape_v3_1", "ModeShape", true},
      {"ModeShape_v3_1", "ModeShape_v3", false},
      {"ModeShape_v3", "ModeShape_v3_1", false},
      {"Simulate", "DesignStep", true},
      {"PartOptimizeTopology", "PartDesignStep", true},
      {"ResultThermal", "SimulationResult", true},
      {"TotalThermalEnergy", "ObjectiveThermal", true},
      {"Part", "Material", false},
      {"Custom", "Custom", true},
      {"Custom", "Body", false},
      {"Part", "", false},
  };
  for (const Case& c : cases) {
    const OV::Handle h = b.object(c.type).handle();
    EXPECT_EQ(root.isKindOf(h, c.asKind), c.expected) << c.type << " as " << c.asKind;
  }
  const OV::Handle part = b.object("Part").handle();
  // A null name, handle 0 and a destroyed object all answer false instead of raising an error, so
  // callers may test a handle without checking it first.
  EXPECT_FALSE(root.isKindOf(part, nullptr));
  EXPECT_FALSE(root.isKindOf(0, "Part"));
  root.destroyObject(part);
  EXPECT_FALSE(root.isKindOf(part, "Part"));
}

TEST(Types, BuiltinRowsMatchTheWrapperStatics) {
  OV::Orvane root;
  const auto& table = root.typeTable();
  // Fatal on purpose: the lines below index the table with TypeId constants, which would read past
  // its end if rows were missing.
  ASSERT_EQ(table.size(), OV::TypeId::BuiltinCount);
  for (OV::TypeIndex i = 0; i < table.size(); ++i) {
    // A row's index equals its position, which is what allows a TypeId constant to be used
    // directly as a subscript.
    EXPECT_EQ(table[i].index, i);
    EXPECT_EQ(table[i].className, "OV::" + table[i].name);
    // Compares addresses, so findType must return the row inside the table and not a copy of it.
    EXPECT_EQ(root.findType(table[i].name), &table[i]);
    // An empty base marks a type without one; any other base must name a row that exists, or the
    // walk up the bases would break off.
    EXPECT_TRUE(table[i].base.empty() || root.findType(table[i].base) != nullptr) << table[i].name;
  }
  EXPECT_STREQ(OV::Spec::getTypeName(), "Spec");
  EXPECT_EQ(OV::Spec::typeIndex(), OV::TypeId::Spec);
  EXPECT_STREQ(OV::Spec::getClassName(), "OV::Spec");
  EXPECT_STREQ(OV::DesignStep::getTypeName(), "DesignStep");
  EXPECT_EQ(table[OV::TypeId::LoadCaseThermal].base, "LoadCase");
  EXPECT_EQ(table[OV::TypeId::ModeShape_v3_1].name, "ModeShape_v3_1");
  EXPECT_EQ(root.findType("NoSuchType"), nullptr);
}

TEST(Types, HasTypeCanBeSwitchedOffPerTypeAndPerRoot) {
  OV::Orvane root;
  OV::Orvane other;
  for (OV::TypeIndex i = 0; i < OV::TypeId::BuiltinCount; ++i) EXPECT_TRUE(root.hasType(i));
  // BuiltinCount is one past the last built-in index. Asking about an unknown index gives false,
  // whereas trying to switch one, as with 1000 below, raises UnknownType.
  EXPECT_FALSE(root.hasType(OV::TypeId::BuiltinCount));
  root.setHasType(OV::TypeId::ModeShape_v3_1, false);
  EXPECT_FALSE(root.hasType(OV::TypeId::ModeShape_v3_1));
  EXPECT_TRUE(root.hasType(OV::TypeId::ModeShape_v3));
  EXPECT_TRUE(other.hasType(OV::TypeId::ModeShape_v3_1));
  // Kind tests do not depend on availability.
  const OV::Handle shape = OV::Builder(root).object("ModeShape_v3_1").handle();
  EXPECT_TRUE(root.isKindOf(shape, "ModeShape_v3_1"));
  root.setHasType(OV::TypeId::ModeShape_v3_1, true);
  EXPECT_TRUE(root.hasType(OV::TypeId::ModeShape_v3_1));
  EXPECT_OV_ERROR(root.setHasType(1000, false), Code::UnknownType);
}

TEST(Types, ValidateLibraryChecksTheRowOfTheWrapper) {
  OV::Orvane root;
  // Passes only if the index has a row and that row carries the same class name. The failing calls
  // below break one input at a time: a name from another row, an index past the table, no root, no
  // class name.
  EXPECT_TRUE(CastCheck::valid(&root, OV::Spec::typeIndex(), OV::Spec::getClassName()));
  EXPECT_TRUE(CastCheck::valid(&root, OV::TypeId::Material, "OV::Material"));
  EXPECT_FALSE(CastCheck::valid(&root, OV::TypeId::Material, "OV::Isotropic"));
  EXPECT_FALSE(CastCheck::valid(&root, 5000, "OV::Material"));
  EXPECT_FALSE(CastCheck::valid(nullptr, OV::TypeId::Material, "OV::Material"));
  EXPECT_FALSE(CastCheck::valid(&root, OV::TypeId::Material, nullptr));
}

TEST(Types, AddedTypesJoinTheKindTests) {
  OV::Orvane root;
  const OV::TypeIndex index = root.addType("LoadCaseBuckling", "OV::LoadCaseBuckling", "LoadCase");
  // An added type goes to the end of the table, so the built-in indexes keep their meaning.
  EXPECT_EQ(index, OV::TypeId::BuiltinCount);
  EXPECT_TRUE(root.hasType(index));
  const OV::Handle h = OV::Builder(root).object("LoadCaseBuckling").handle();
  EXPECT_TRUE(root.isKindOf(h, "LoadCase"));
  // A name may be used once, a base must already be known and a name may not be empty; each broken
  // rule has its own error code.
  EXPECT_OV_ERROR(root.addType("LoadCase", "x", ""), Code::DuplicateName);
  EXPECT_OV_ERROR(root.addType("Y", "OV::Y", "Unknown"), Code::UnknownType);
  EXPECT_OV_ERROR(root.addType("", "OV::Y", ""), Code::BadValue);
  // A root created afterwards has only the built-in rows, so adding a type changes one root and no
  // shared table.
  EXPECT_EQ(OV::Orvane().typeTable().size(), OV::TypeId::BuiltinCount);
}

TEST(Types, ParameterTypeTextsAndBaseKinds) {
  // The position in this array is the numeric code, so the order matters: "O" stands at 10 and "J"
  // at 14, matching the static_asserts at the end of the test.
  const char* const texts[] = {"I", "IE", "U", "UE", "D", "DE", "F", "FE",
                               "B", "BE", "O", "OR", "S", "E",  "J"};
  for (std::uint32_t code = 0; code < OV::kParameterTypeCount; ++code) {
    const auto t = static_cast<ParameterType>(code);
    EXPECT_STREQ(OV::parameterTypeText(t), texts[code]);
    EXPECT_EQ(OV::parameterTypeFromText(texts[code]), t);
  }
  // Fifteen texts use the codes 0 to 14, so 15 is the first invalid one. Unknown codes give a null
  // pointer, which callers must check before using the text.
  EXPECT_EQ(OV::parameterTypeText(static_cast<ParameterType>(15)), nullptr);
  EXPECT_EQ(OV::parameterTypeText(static_cast<ParameterType>(99)), nullptr);
  // The lookup is case-sensitive: "I" is a valid text and "i" is not.
  EXPECT_FALSE(OV::parameterTypeFromText("i"));
  EXPECT_FALSE(OV::parameterTypeFromText(""));
  static_assert(sizeof(ParameterType) == 4, "32-bit codes");
  // Evaluated at compile time, so a wrong mapping stops the build instead of failing a test run.
  // The E variants map to their plain kind, while ObjectRef and Enum map to themselves.
  static_assert(OV::baseKind(ParameterType::IntE) == ParameterType::Int, "");
  static_assert(OV::baseKind(ParameterType::UnsignedE) == ParameterType::Unsigned, "");
  static_assert(OV::baseKind(ParameterType::DoubleE) == ParameterType::Double, "");
  static_assert(OV::baseKind(ParameterType::FloatE) == ParameterType::Float, "");
  static_assert(OV::baseKind(ParameterType::BoolE) == ParameterType::Bool, "");
  static_assert(OV::baseKind(ParameterType::ObjectRef) == ParameterType::ObjectRef, "");
  static_assert(OV::baseKind(ParameterType::Enum) == ParameterType::Enum, "");
  static_assert(static_cast<std::uint32_t>(ParameterType::Object) == 10, "");
  static_assert(static_cast<std::uint32_t>(ParameterType::Json) == 14, "");
}

}  // namespace
