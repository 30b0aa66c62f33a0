#pragma once

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "ov/Orvane.h"
#include "ov/OrvaneObject.h"
#include "ov/Spec.h"

namespace OV {

/// Chainable view of one object while a test builds a specification. Each
/// call appends to the named parameter, declaring it on first use with the
/// kind the value implies (an existing parameter keeps its kind, which must
/// accept the value: Error(WrongKind)). A non-empty `units` replaces the
/// parameter's units. Building bypasses the virtual setters of the root, so
/// fault injection in a derived root does not disturb it.
class Node {
 public:
  Node(Orvane& root, Handle handle) noexcept : root_(&root), handle_(handle) {}

  Handle handle() const noexcept { return handle_; }
  Orvane& root() const noexcept { return *root_; }
  OrvaneObject object() const noexcept { return {root_, handle_}; }
  operator OrvaneObject() const noexcept { return object(); }

  /// New object of type `type` appended to object parameter `param`; returns the child.
  Node add(const std::string& param, const std::string& type) const;
  /// Appends an existing detached object of this root under `param`.
  Node attach(const std::string& param, const OrvaneObject& child) const;
  /// Appends a reference to `target` under object-reference parameter `param`.
  Node ref(const std::string& param, const OrvaneObject& target) const;

  Node param(const std::string& name, int value, const std::string& units = {}) const;
  Node param(const std::string& name, unsigned int value, const std::string& units = {}) const;
  Node param(const std::string& name, double value, const std::string& units = {}) const;
  Node param(const std::string& name, float value, const std::string& units = {}) const;
  Node param(const std::string& name, bool value, const std::string& units = {}) const;
  Node param(const std::string& name, const char* value, const std::string& units = {}) const;
  Node param(const std::string& name, const std::string& value,
             const std::string& units = {}) const;
  /// Explicit kind, e.g. DoubleE, Enum or Json.
  Node param(const std::string& name, ParameterType kind, const nlohmann::json& value,
             const std::string& units = {}) const;
  /// Several values of one kind at once.
  Node list(const std::string& name, ParameterType kind,
            std::initializer_list<nlohmann::json> values, const std::string& units = {}) const;
  /// An empty parameter.
  Node declare(const std::string& name, ParameterType kind, const std::string& units = {}) const;

 private:
  Node append(const std::string& name, ParameterType kind, const nlohmann::json& value,
              const std::string& units) const;
  void ensure(const std::string& name, ParameterType kind, const std::string& units) const;

  Orvane* root_;
  Handle handle_;
};

/// Entry point for building objects in one root.
class Builder {
 public:
  explicit Builder(Orvane& root) noexcept : root_(&root) {}

  /// A new specification with a recipe object of `recipeType` under "recipe".
  Spec makeSpec(const std::string& recipeType = "DesignStep") const;
  /// A new detached top object.
  Node object(const std::string& type) const;
  /// View of an existing object of this root (Error(WrongRoot) otherwise,
  /// Error(NoObject) for no object).
  Node on(const OrvaneObject& object) const;

  Orvane& root() const noexcept { return *root_; }

 private:
  Orvane* root_;
};

}  // namespace OV
