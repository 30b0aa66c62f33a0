// Quick start: a study with one variation of a part's thickness, its two
// cases, each applied to a copy of the specification and written as JSON.
#include <brevant/brevant.h>
#include <ov/ov.h>

#include <iostream>
#include <memory>

int main() {
  using namespace Brevant;

  // A specification with one part whose "thickness" is 2 mm. A host has these
  // from its solver library; the stand-in's builder makes them here.
  OV::Orvane solver;
  const OV::ResultBuilder builder(solver);
  const OV::Part part = builder.addPart();
  OV::Builder(solver).on(part).param("thickness", 2.0, "mm");
  const OV::Spec spec = builder.spec();

  // The study and its variation: the part's thickness at 2 and 3 (mm).
  auto study = std::make_shared<Impl::ClientStudy>();
  study->setSpec(spec);
  auto thickness = StudyParameter::create("thickness", part, "thickness", 0);
  study->addVariation(ParameterVariationList::create(UniquelyIdentified::generateGUID(), thickness,
                                                     {Value::create(2.0), Value::create(3.0)}));

  for (const auto& studyCase : study->getStudyCases()) {  // "StudyCase_0", "StudyCase_1"
    OV::Spec applied = studyCase->applyToSpec(spec);      // a copy with the case's values
    Impl::serialize(std::cout, studyCase);                // indented JSON
    std::cout << '\n';
    applied.destroy();
  }
  return 0;
}
