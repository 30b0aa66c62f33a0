/*
 * Turns the results stored under one specification into a list of text lines. A run first numbers
 * the load cases, then orders the design steps, then goes through the parts; for a part it tries
 * the steps in turn, and the result objects under matching body results become lines with part
 * number, step type, result type, load case and values. The load case index has to be filled
 * before a line is written, because the load case text is looked up in it. The functions that
 * write values append to the stream they are given and keep no state.
 */
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "ov/ov.h"

namespace ovtest {

/// A walk over a solved specification the way the result extraction reads
/// it: load cases and parts found by typed walks from the specification,
/// the step list (last child step first, the recipe last), body results
/// matched to a step by handle, result objects cast to their own type and
/// their load case looked up by application id. One line per result object;
/// a part stops at the first step that has body results.
class ResultWalk {
 public:
  // Holds a reference to the root and does not own it, so the specification must have a root and
  // that root must outlive the walk.
  explicit ResultWalk(const OV::Spec& spec) : spec_(spec), root_(*spec.getRoot()) {}

  // Lines and load case index are rebuilt on each call, so a second run does not add to the first
  // one and sees load cases changed since.
  std::vector<std::string> run() {
    lines_.clear();
    indexLoadCases();
    // The list starts with the recipe and each child step goes in at the front: children c0 and c1
    // give c0, recipe and then c1, c0, recipe.
    std::vector<OV::DesignStep> steps{spec_.getRecipe()};
    const auto children = spec_.getRecipe().childSteps();
    for (std::uint64_t i = 0; i < children.size(); ++i) {
      const OV::OrvaneValueLoc loc(children.getRoot(), children.getParamLoc(), i);
      steps.insert(steps.begin(), OV::DesignStep(&root_, root_.getObjectAt(loc)));
    }
    // Counted before the checks on simulation type and steps, so a part keeps its position among
    // the visited parts: if the first is skipped, the second is still printed as part 2.
    std::size_t partNumber = 0;
    root_.forEachChild(spec_.getHandle(), "Assembly|Part", true, "Assembly|Part",
                       [&](OV::Handle h) {
                         // The filter names assemblies too; they take no number and give no line.
                         if (root_.isKindOf(h, OV::Assembly::getTypeName())) return;
                         if (!root_.isKindOf(h, OV::Part::getTypeName())) return;
                         const OV::Part part(&root_, h);
                         ++partNumber;
                         if (part.getSimulateAs() != OV::SimulateAsType::Flexible ||
                             part.partDesignSteps().size() == 0) {
                           return;
                         }
                         for (const OV::DesignStep& step : steps) {
                           // The recipe is reached only when no child step had body results for
                           // this part.
                           if (visitStep(part, partNumber, step)) break;
                         }
                       });
    return lines_;
  }

  // Includes disabled load cases, and is zero until run has been called.
  std::int32_t loadCaseCount() const { return count_; }

 private:
  // Wraps the same root and handle as a T without checking the type, so callers test the kind of
  // the object first.
  template <class T>
  static T as(const OV::OrvaneObject& o) {
    return T(o.getRoot(), o.getHandle());
  }

  // Maps the application id, as text, to the position in visiting order. Ids 7, 8 and 9 with 8
  // disabled give 7 at 0, 9 at 2 and a count of 3.
  void indexLoadCases() {
    index_.clear();
    count_ = 0;
    const char* lc = OV::LoadCase::getTypeName();
    root_.forEachChild(spec_.getHandle(), lc, true, lc, [&](OV::Handle h) {
      if (h == OV::kNoHandle || !root_.isKindOf(h, lc)) return;
      const OV::LoadCase c(&root_, h);
      // With a repeated id the first position stays, since emplace does not overwrite. A disabled
      // case gets no entry but still uses up a position.
      if (!c.getDisabled()) index_.emplace(std::to_string(c.getAppId()), count_);
      ++count_;
    });
  }

  // Returns true as soon as body results exist for the step, even if they hold no result object;
  // the caller then tries no further step for this part.
  bool visitStep(const OV::Part& part, std::size_t partNumber, const OV::DesignStep& step) {
    bool found = false;
    const char* type = OV::SimulatorBodyResults::getTypeName();
    root_.forEachChild(part.getHandle(), type, true, type, [&](OV::Handle h) {
      const OV::SimulatorBodyResults results(&root_, h);
      // The search goes on after a match, so several body results for the same step all add their
      // lines.
      if (results.getForStep().getHandle() != step.getHandle()) return;
      found = true;
      const char* filter = "ResultStructuralElastic|ResultThermal|ResultStructuralModal";
      root_.forEachChild(h, filter, true, filter, [&](OV::Handle r) {
        std::ostringstream line;
        line << "part " << partNumber << " " << step.type() << ": " << root_.typeOf(r) << " ";
        const OV::OrvaneObject object(&root_, r);
        OV::LoadCase lc;
        if (root_.isKindOf(r, OV::ResultStructuralElastic::getTypeName())) {
          const auto elastic = OV::typedCast<OV::ResultStructuralElastic>(object);
          lc = elastic.getForLoadCase();
          line << caseText(lc);
          elasticValues(part, elastic, line);
        } else if (root_.isKindOf(r, OV::ResultThermal::getTypeName())) {
          const auto thermal = OV::typedCast<OV::ResultThermal>(object);
          lc = thermal.getForLoadCase();
          line << caseText(lc);
          thermalValues(part, step, thermal, lc, line);
        } else {
          // What passed the filter and is neither elastic nor thermal is taken as modal, so a type
          // added to the filter needs its own branch above.
          const auto modal = OV::typedCast<OV::ResultStructuralModal>(object);
          line << caseText(modal.getForLoadCase());
          modalValues(modal, line);
        }
        lines_.push_back(line.str());
      });
    });
    return found;
  }

  // Gives name@position, and an unnamed case at position 3 becomes LoadCase_03@3. The lookup
  // throws std::out_of_range for an id that is not in the index, as with a disabled load case.
  std::string caseText(const OV::LoadCase& lc) const {
    const std::int32_t position = index_.at(std::to_string(lc.getAppId()));
    std::string name = lc.getName();
    if (name.empty()) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "LoadCase_%02d", static_cast<int>(position));
      name = buffer;
    }
    return name + "@" + std::to_string(position);
  }

  // Writes a leading space, so calls can be chained on one line, and leaves out the space before
  // empty units. The units pointer is read and must not be null. Default stream precision gives
  // six significant digits: 1234567 is printed as 1.23457e+06.
  static void value(std::ostream& out, const std::string& name, double v, const char* units) {
    out << " " << name << "=" << v << (*units != '\0' ? " " : "") << units;
  }

  // Values of all displacement states go on the same line in visiting order, each state followed
  // by its own safety factor if one can be formed.
  void elasticValues(const OV::Part& part, const OV::ResultStructuralElastic& elastic,
                     std::ostream& out) const {
    using D = OV::DisplacementState;
    const char* type = D::getTypeName();
    root_.forEachChild(elastic.getHandle(), type, true, type, [&](OV::Handle h) {
      const D d(&root_, h);
      value(out, "MaximumMagnitudeDisplacement", d.getMaximumMagnitudeDisplacement(),
            d.ParamUnits(D::kMaximumMagnitudeDisplacementParam));
      value(out, "MinimumMagnitudeDisplacement", d.getMinimumMagnitudeDisplacement(),
            d.ParamUnits(D::kMinimumMagnitudeDisplacementParam));
      value(out, "MaximumStress", d.getMaximumStress(), d.ParamUnits(D::kMaximumStressParam));
      value(out, "MinimumStress", d.getMinimumStress(), d.ParamUnits(D::kMinimumStressParam));
      const OV::Material m = part.getMaterialsItem(0);
      // The root is asked whether it has the type at all before the material is compared with it;
      // the order of the two tests matters.
      const auto passes = [&](OV::TypeIndex index, const char* name) {
        return root_.hasType(index) && root_.isKindOf(m.getHandle(), name);
      };
      // Stays empty for a material of none of the three kinds, and then no factor is written. The
      // two directional kinds contribute the first item of their yield stress list.
      std::optional<double> yield;
      if (passes(OV::Isotropic::typeIndex(), OV::Isotropic::getTypeName())) {
        yield = as<OV::Isotropic>(OV::typedCast<OV::Material>(m)).getYieldStress();
      } else if (passes(OV::Anisotropic::typeIndex(), OV::Anisotropic::getTypeName())) {
        yield = as<OV::Anisotropic>(OV::typedCast<OV::Material>(m)).getYieldStressItem(0);
      } else if (passes(OV::Orthotropic::typeIndex(), OV::Orthotropic::getTypeName())) {
        yield = as<OV::Orthotropic>(OV::typedCast<OV::Material>(m)).getYieldStressItem(0);
      }
      // A yield stress of zero counts as not given. A yield of 250 with a maximum stress of 10
      // gives a factor of 25, written without units.
      if (yield && *yield != 0) {
        value(out, "StressSafetyFactor", *yield / static_cast<double>(d.getMaximumStress()), "");
      }
    });
  }

  void modalValues(const OV::ResultStructuralModal& modal, std::ostream& out) const {
    for (std::uint64_t i = 0; i < modal.modeResults().size(); ++i) {
      const OV::ModeShape shape = modal.getModeResultsItem(i);
      const char* units = shape.ParamUnits(OV::ModeShape::kFrequencyParam);
      const std::string name = "Mode_" + std::to_string(i);
      // ModeShape_v3_1 is tested first, so a shape that counts as both kinds is read through it.
      // The suffix, (F) or (D), shows in the text which branch was taken, and a shape of neither
      // kind keeps its number and is marked unsupported.
      if (root_.hasType(OV::ModeShape_v3_1::typeIndex()) &&
          root_.isKindOf(shape.getHandle(), OV::ModeShape_v3_1::getTypeName())) {
        value(out, name + "(F)", OV::ModeShape_v3_1(&root_, shape.getHandle()).getFrequency(),
              units);
      } else if (root_.hasType(OV::ModeShape_v3::typeIndex()) &&
                 root_.isKindOf(shape.getHandle(), OV::ModeShape_v3::getTypeName())) {
        value(out, name + "(D)", OV::ModeShape_v3(&root_, shape.getHandle()).getFrequency(), units);
      } else {
        out << " " << name << "=unsupported";
      }
    }
  }

  // Joins values from two places: temperatures come from the result itself, energy and heat flux
  // from objects below the part that list the load case among their thermal cases.
  void thermalValues(const OV::Part& part, const OV::DesignStep& step,
                     const OV::ResultThermal& thermal, const OV::LoadCase& lc,
                     std::ostream& out) const {
    using T = OV::TemperatureState;
    for (std::uint64_t i = 0; i < thermal.temperatureResults().size(); ++i) {
      const T s = thermal.getTemperatureResultsItem(i);
      const std::string prefix = "TemperatureState_" + std::to_string(i);
      value(out, prefix + "_MaximumTemperature", s.getMaximumTemperature(),
            s.ParamUnits(T::kMaximumTemperatureParam));
      value(out, prefix + "_MinimumTemperature", s.getMinimumTemperature(),
            s.ParamUnits(T::kMinimumTemperatureParam));
    }
    const char* pot = OV::PartOptimizeTopology::getTypeName();
    root_.forEachChild(part.getHandle(), pot, false, pot, [&](OV::Handle h) {
      const OV::PartOptimizeTopology optimization(&root_, h);
      // Energy counts only for the optimization that belongs to the visited step.
      if (optimization.getInStep().getHandle() != step.getHandle()) return;
      const char* tte = OV::TotalThermalEnergy::getTypeName();
      root_.forEachChild(h, tte, false, tte, [&](OV::Handle e) {
        const OV::TotalThermalEnergy energy(&root_, e);
        for (std::uint64_t i = 0; i < energy.applyToThermalCases().size(); ++i) {
          // Load cases are matched by handle, not by application id.
          if (energy.getApplyToThermalCasesItem(i).getHandle() == lc.getHandle()) {
            value(out, "TotalThermalEnergy", energy.getResultEnergy(),
                  energy.ParamUnits(OV::TotalThermalEnergy::kResultEnergyParam));
          }
        }
      });
    });
    const char* hf = OV::HeatFlux::getTypeName();
    // Heat fluxes are selected by load case alone; the step plays no part here.
    root_.forEachChild(part.getHandle(), hf, false, hf, [&](OV::Handle h) {
      const OV::HeatFlux flux(&root_, h);
      for (std::uint64_t i = 0; i < flux.applyToThermalCases().size(); ++i) {
        if (flux.getApplyToThermalCasesItem(i).getHandle() == lc.getHandle()) {
          value(out, "NetHeatFlux", flux.getFlux(), flux.ParamUnits(OV::HeatFlux::kFluxParam));
        }
      }
    });
  }

  OV::Spec spec_;
  OV::Orvane& root_;
  // Application id as text to position; holds enabled load cases only.
  std::unordered_map<std::string, std::int32_t> index_;
  std::int32_t count_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace ovtest
