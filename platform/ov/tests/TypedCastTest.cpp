// Typed casts of solver objects: library row, availability and kind tests, std::bad_cast when one
// fails.
#include <functional>
#include <typeinfo>

#include "SampleSpec.h"

namespace {

// Hides the wrapper type behind plain functions, so that one table can hold casts to many
// different wrappers.
struct Target {
  const char* name;
  std::function<OV::OrvaneObject(const OV::OrvaneObject&)> cast;
  std::function<bool(const OV::OrvaneObject&)> test;
};

template <class T>
Target target() {
  // The cast's result is converted back to OrvaneObject, which still lets the caller compare root
  // and handle. std::bad_cast passes through the std::function unchanged.
  return {T::getTypeName(),
          [](const OV::OrvaneObject& o) -> OV::OrvaneObject { return OV::typedCast<T>(o); },
          [](const OV::OrvaneObject& o) { return OV::canCast<T>(o); }};
}

TEST(TypedCast, ObjectsCastToTheirTypeAndItsBasesOnly) {
  OV::Orvane root;
  // Adds a type at run time, so that the table can also check that an object of an added type
  // casts to its built-in base.
  root.addType("LoadCaseBuckling", "OV::LoadCaseBuckling", "LoadCase");
  const OV::Builder b(root);
  struct Case {
    const char* type;
    Target to;
    bool ok;
  };
  // Casts succeed for the object's own type and upwards to its bases, never down or sideways. A
  // Part passes as a Body but a Body fails as a Part, and ModeShape_v3 and ModeShape_v3_1 refuse
  // each other although their names look like versions of one type.
  const Case cases[] = {
      {"LoadCaseThermal", target<OV::LoadCaseThermal>(), true},
      {"LoadCaseThermal", target<OV::LoadCase>(), true},
      {"LoadCase", target<OV::LoadCaseThermal>(), false},
      {"LoadCaseBuckling", target<OV::LoadCase>(), true},
      {"Part", target<OV::Part>(), true},
      {"Part", target<OV::Body>(), true},
      {"Body", target<OV::Part>(), false},
      {"Assembly", target<OV::Part>(), false},
      {"Isotropic", target<OV::Material>(), true},
      {"Anisotropic", target<OV::Material>(), true},
      {"Orthotropic", target<OV::Material>(), true},
      {"Isotropic", target<OV::Anisotropic>(), false},
      {"Orthotropic", target<OV::Isotropic>(), false},
      {"Material", target<OV::Orthotropic>(), false},
      {"ModeShape_v3", target<OV::ModeShape>(), true},
      {"ModeShape_v3", target<OV::ModeShape_v3_1>(), false},
      {"ModeShape_v3_1", target<OV::ModeShape_v3>(), false},
      {"ModeShape_v3_1", target<OV::ModeShape_v3_1>(), true},
      {"ResultThermal", target<OV::ResultThermal>(), true},
      {"ResultThermal", target<OV::SimulationResult>(), true},
      {"ResultThermal", target<OV::ResultStructuralElastic>(), false},
      {"ResultStructuralElastic", target<OV::ResultStructuralElastic>(), true},
      {"ResultStructuralModal", target<OV::ResultStructuralModal>(), true},
      {"ResultStructuralModal", target<OV::ResultThermal>(), false},
      {"Simulate", target<OV::DesignStep>(), true},
      {"Simulate", target<OV::OptimizeTopology>(), false},
      {"PartOptimizeTopology", target<OV::PartDesignStep>(), true},
      {"PartDesignStep", target<OV::PartOptimizeTopology>(), false},
      {"TotalThermalEnergy", target<OV::ObjectiveThermal>(), true},
      {"HeatFlux", target<OV::ObjectiveThermal>(), false},
      {"SimulatorBodyResults", target<OV::SimulatorBodyResults>(), true},
      {"DisplacementState", target<OV::TemperatureState>(), false},
      {"Custom", target<OV::LoadCase>(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " as " + c.to.name);
    const OV::OrvaneObject object = b.object(c.type);
    // The test and the cast are checked against the same flag, so canCast returning true while
    // typedCast throws, or the reverse, fails the row.
    EXPECT_EQ(c.to.test(object), c.ok);
    if (c.ok) {
      EXPECT_EQ(c.to.cast(object), object);  // same root and handle
    } else {
      EXPECT_THROW(c.to.cast(object), std::bad_cast);
    }
  }
}

// Covers three ways of having no object: a wrapper without a root, a root with handle 0, and a
// handle whose object has been destroyed. Each must give false or std::bad_cast rather than some
// other error.
TEST(TypedCast, NoObjectNeverCasts) {
  OV::Orvane root;
  const OV::OrvaneObject gone = OV::Builder(root).object("Isotropic");
  // The wrapper keeps its root and handle after the destroy, so the copy in the list below asks a
  // live root about a dead handle.
  gone.destroy();
  for (const OV::OrvaneObject& o : {OV::OrvaneObject(), OV::OrvaneObject(&root, 0), gone}) {
    EXPECT_FALSE(OV::canCast<OV::Material>(o));
    EXPECT_THROW(OV::typedCast<OV::Material>(o), std::bad_cast);
  }
}

TEST(TypedCast, SwitchedOffTypeFailsItsCastOnly) {
  OV::Orvane root;
  const OV::OrvaneObject iso = OV::Builder(root).object("Isotropic");
  const OV::OrvaneObject heat = OV::Builder(root).object("LoadCaseThermal");
  // Only the two base types are switched off. A cast asks about the availability of its target
  // type alone, so the derived casts below still succeed.
  root.setHasType(OV::TypeId::Material, false);
  root.setHasType(OV::TypeId::LoadCase, false);
  // The kind still holds, so a material-kind test passes while the conversion fails.
  EXPECT_TRUE(root.isKindOf(iso.getHandle(), OV::Material::getTypeName()));
  EXPECT_THROW(OV::typedCast<OV::Material>(iso), std::bad_cast);
  EXPECT_EQ(OV::typedCast<OV::Isotropic>(iso), iso);
  EXPECT_THROW(OV::typedCast<OV::LoadCase>(heat), std::bad_cast);
  EXPECT_EQ(OV::typedCast<OV::LoadCaseThermal>(heat), heat);
  // Switching the type on again makes the same wrapper castable at once; the earlier refusal
  // leaves nothing behind in the object or the root.
  root.setHasType(OV::TypeId::Material, true);
  EXPECT_EQ(OV::typedCast<OV::Material>(iso), iso);
  OV::Orvane other;  // switches are per root
  const OV::OrvaneObject otherHeat = OV::Builder(other).object("LoadCaseThermal");
  EXPECT_EQ(OV::typedCast<OV::LoadCase>(otherHeat), otherHeat);
}

// Wrappers as a program built against another library would have them.
struct RenamedMaterial : OV::Material {
  using Material::Material;
  // Hides the inherited function, while the type index and type name still come from Material. The
  // class name is thus the one thing that differs from the library's row.
  static const char* getClassName() noexcept { return "OV::MaterialBase"; }
};

// A wrapper for a type that is not built in. It is usable only with a root where that type has
// been added at the index given here.
struct LoadCaseBuckling : OV::LoadCase {
  using LoadCase::LoadCase;
  // The first type added to a root gets the index BuiltinCount, so this matches only if
  // LoadCaseBuckling is the first one added.
  static OV::TypeIndex typeIndex() noexcept { return OV::TypeId::BuiltinCount; }
  static const char* getTypeName() noexcept { return "LoadCaseBuckling"; }
  static const char* getClassName() noexcept { return "OV::LoadCaseBuckling"; }
};

TEST(TypedCast, WrapperMustMatchTheLoadedLibrary) {
  OV::Orvane older;
  OV::Orvane newer;
  newer.addType("LoadCaseBuckling", "OV::LoadCaseBuckling", "LoadCase");
  const OV::OrvaneObject iso = OV::Builder(newer).object("Isotropic");
  // An Isotropic object really is a kind of Material, so the refusal can come only from the class
  // name, "OV::MaterialBase" against "OV::Material".
  EXPECT_THROW(OV::typedCast<RenamedMaterial>(iso), std::bad_cast);
  EXPECT_FALSE(OV::canCast<RenamedMaterial>(iso));

  const OV::OrvaneObject buckling = OV::Builder(newer).object("LoadCaseBuckling");
  EXPECT_EQ(OV::typedCast<LoadCaseBuckling>(buckling), buckling);
  // A library without that row refuses the cast even for an object of that name.
  const OV::OrvaneObject stray = OV::Builder(older).object("LoadCaseBuckling");
  EXPECT_THROW(OV::typedCast<LoadCaseBuckling>(stray), std::bad_cast);
  // "Other" takes index BuiltinCount and pushes LoadCaseBuckling to BuiltinCount + 1. The
  // wrapper's fixed index now leads to the row of "OV::Other", so the cast must still fail even
  // though the root knows the right type by name.
  older.addType("Other", "OV::Other", "");
  older.addType("LoadCaseBuckling", "OV::LoadCaseBuckling", "LoadCase");  // at another index
  EXPECT_THROW(OV::typedCast<LoadCaseBuckling>(stray), std::bad_cast);
}

// The material and mode-shape tests of the result extraction: the first
// type that the root knows and the object is a kind of wins.
std::string firstPassing(const OV::Orvane& root, OV::Handle h,
                         std::initializer_list<std::pair<OV::TypeIndex, const char*>> chain) {
  // Both conditions are needed, because a kind test still passes for a type that is switched off.
  // Such a type is skipped and the search goes on, so the order of the chain decides when several
  // entries would pass.
  for (const auto& [index, name] : chain) {
    if (root.hasType(index) && root.isKindOf(h, name)) return name;
  }
  return "none";
}

TEST(TypedCast, FallbackOrderReachesEveryStepWhenTypesAreSwitchedOff) {
  using OV::TypeId::Anisotropic;
  using OV::TypeId::Isotropic;
  using OV::TypeId::ModeShape_v3;
  using OV::TypeId::ModeShape_v3_1;
  using OV::TypeId::Orthotropic;
  // Each std::pair must deduce to a type index and a const char* so that both lists have the one
  // initializer_list type that firstPassing takes and the ?: below needs. Each list's array lives
  // as long as its variable.
  const auto materials = {std::pair{Isotropic, "Isotropic"}, std::pair{Anisotropic, "Anisotropic"},
                          std::pair{Orthotropic, "Orthotropic"}};
  const auto modes = {std::pair{ModeShape_v3_1, "ModeShape_v3_1"},
                      std::pair{ModeShape_v3, "ModeShape_v3"}};
  // `off` names the types to disable, `type` the object to create, and `material` picks the chain:
  // true for materials, false for mode shapes.
  struct Case {
    std::vector<OV::TypeIndex> off;
    const char* type;
    bool material;
    const char* expected;
  };
  // Switching a type off does not make its objects pass as a sibling. With Isotropic off, an
  // Isotropic object fails the other two kind tests and gives "none", while an Anisotropic object
  // is still found at the second step.
  const Case cases[] = {
      {{}, "Isotropic", true, "Isotropic"},
      {{}, "Anisotropic", true, "Anisotropic"},
      {{}, "Orthotropic", true, "Orthotropic"},
      {{}, "Material", true, "none"},
      {{Isotropic}, "Isotropic", true, "none"},
      {{Isotropic}, "Anisotropic", true, "Anisotropic"},
      {{Isotropic, Anisotropic}, "Orthotropic", true, "Orthotropic"},
      {{Orthotropic}, "Orthotropic", true, "none"},
      {{Orthotropic}, "Isotropic", true, "Isotropic"},
      {{}, "ModeShape_v3_1", false, "ModeShape_v3_1"},
      {{}, "ModeShape_v3", false, "ModeShape_v3"},
      {{}, "ModeShape", false, "none"},
      {{ModeShape_v3_1}, "ModeShape_v3_1", false, "none"},
      {{ModeShape_v3_1}, "ModeShape_v3", false, "ModeShape_v3"},
      {{ModeShape_v3}, "ModeShape_v3", false, "none"},
      {{ModeShape_v3}, "ModeShape_v3_1", false, "ModeShape_v3_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " with " + std::to_string(c.off.size()) + " off");
    // A new root for each row, since switches would otherwise carry over from one row to the next.
    OV::Orvane root;
    for (const OV::TypeIndex i : c.off) root.setHasType(i, false);
    const OV::Handle h = OV::Builder(root).object(c.type).handle();
    EXPECT_EQ(firstPassing(root, h, c.material ? materials : modes), c.expected);
  }
}

// The cast asks the root, so a test root can make any answer happen.
struct LenientRoot : OV::Orvane {
  // Claims that every object is of every kind, so a Part casts to LoadCase only if typedCast asks
  // this override instead of reading the type table itself.
  bool isKindOf(OV::Handle, const char*) const override { return true; }
  // Denies one type alone. The cast to ModeShape_v3 then throws although the kind test says yes,
  // which shows that both answers are needed.
  bool hasType(OV::TypeIndex index) const override { return index != OV::TypeId::ModeShape_v3; }
};

TEST(TypedCast, CastAsksTheRootsVirtualTests) {
  LenientRoot root;
  const OV::OrvaneObject part = OV::Builder(root).object("Part");
  EXPECT_EQ(OV::typedCast<OV::LoadCase>(part), part);
  EXPECT_THROW(OV::typedCast<OV::ModeShape_v3>(part), std::bad_cast);
}

}  // namespace
