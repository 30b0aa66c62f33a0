// Object text: one compact JSON document listing the object and everything it
// owns in depth-first order, so the text has a fixed, shallow nesting:
//   {"format":"orvane-object/1","root":<root id>,"objects":[<object>...]}
//   <object> = {"type":T,"params":[{"name":N,"kind":"D","units":U,"values":[...]}],
//               "carried":[k...]?, "origin":[{"name":N,"index":i}...]?}
// Object values are local indices (null = empty); references are null,
// {"local":k} or {"handle":h}; non-finite numbers are "nan", "inf", "-inf".

#include <cfloat>
#include <climits>
#include <cmath>
#include <istream>
#include <iterator>
#include <limits>
#include <unordered_set>

#include "Store.h"

namespace OV::detail {

namespace {

using nlohmann::json;
using Code = Error::Code;

constexpr const char* kFormat = "orvane-object/1";

[[noreturn]] void formatError(const std::string& what) {
  throw Error(Code::Format, "OV: cannot read object text: " + what);
}

// The replace handler keeps dump() from throwing on invalid UTF-8 in the value, which would hide
// the error being reported. A kind without a text is shown as a question mark.
[[noreturn]] void badValue(ParameterType kind, const json& value, const char* expected) {
  const char* text = parameterTypeText(kind);
  throw Error(Code::BadValue, std::string("OV: a value of type ") + (text != nullptr ? text : "?") +
                                  " must be " + expected + ", not " +
                                  value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// A scalar counts as 0, an empty array as 1 and [[1]] as 2. The walk stops at the first level past
// kMaxValueNesting, so the result is exact only up to that limit; callers may compare it with the
// limit but not use it as a true depth.
int nesting(const json& value) {
  // Iterative so a hostile value cannot exhaust the stack.
  int deepest = 0;
  std::vector<std::pair<const json*, int>> stack{{&value, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    if (!node->is_structured()) continue;
    const int inner = depth + 1;
    if (inner > deepest) deepest = inner;
    if (deepest > kMaxValueNesting) return deepest;
    for (const auto& child : *node) stack.emplace_back(&child, inner);
  }
  return deepest;
}

// JSON has no literal for NaN or infinity, and the library would write null for them.
// normalizeValue accepts these three texts and turns them back into numbers.
json encodeNumber(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
  return d;
}

}  // namespace

// Checks a value against its kind and returns the one form in which it is stored, so equal values
// look alike whether they come from text or from ResultBuilder. Nothing is converted between
// families: 2.0 is not accepted as an Int, nor 1 as a Bool.
json normalizeValue(ParameterType kind, const json& value) {
  switch (baseKind(kind)) {
    case ParameterType::Int:
      // The unsigned test must come first because is_number_integer() is also true for unsigned
      // numbers. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range
      // check.
      if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) {
          return value.get<std::int64_t>();
        }
      } else if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i >= INT_MIN && i <= INT_MAX) return i;
      }
      badValue(kind, value, "an integer in the range of int");
    case ParameterType::Unsigned:
      if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= UINT_MAX) return u;
      } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                 value.get<std::int64_t>() <= static_cast<std::int64_t>(UINT_MAX)) {
        return value.get<std::uint64_t>();
      }
      badValue(kind, value, "an integer in the range of unsigned int");
    case ParameterType::Double:
    case ParameterType::Float: {
      double d = 0;
      if (value.is_number()) {
        d = value.get<double>();
      } else if (value.is_string() && value.get_ref<const std::string&>() == "nan") {
        d = std::numeric_limits<double>::quiet_NaN();
      } else if (value.is_string() && value.get_ref<const std::string&>() == "inf") {
        d = std::numeric_limits<double>::infinity();
      } else if (value.is_string() && value.get_ref<const std::string&>() == "-inf") {
        d = -std::numeric_limits<double>::infinity();
      } else {
        badValue(kind, value, "a number");
      }
      if (baseKind(kind) == ParameterType::Float) {
        // The range is tested before the cast, since narrowing a finite double beyond FLT_MAX is
        // undefined. Infinity and NaN skip the test and survive the cast.
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
          badValue(kind, value, "a number in the range of float");
        }
        // Rounds to float precision and widens again, so the stored number is what a float can
        // hold: 0.1 becomes about 0.10000000149.
        d = static_cast<double>(static_cast<float>(d));
      }
      return d;
    }
    case ParameterType::Bool:
      if (!value.is_boolean()) badValue(kind, value, "a bool");
      return value;
    case ParameterType::String:
    case ParameterType::Enum:
      if (!value.is_string()) badValue(kind, value, "a text");
      return value;
    case ParameterType::Json:
      if (nesting(value) > kMaxValueNesting) {
        throw Error(Code::BadValue, "OV: a Json value may nest at most " +
                                        std::to_string(kMaxValueNesting) + " levels");
      }
      return value;
    case ParameterType::Object:
    case ParameterType::ObjectRef:
      throw Error(Code::WrongKind, "OV: object parameters hold handles, not values");
    default:
      throw Error(Code::BadValue, "OV: parameter type " +
                                      std::to_string(static_cast<std::uint32_t>(kind)) +
                                      " is not in the table");
  }
}

// Reads the stream to its end, so nothing may follow the document. Brackets inside strings do not
// count, and an escaped quote does not end a string: for ["[["] the depth reaches only 1. Stray
// closing brackets can take depth below zero; the parser then reports them as a format error.
json parseBounded(std::istream& in) {
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A plain scan bounds the nesting before the parser builds anything; the
  // parser's own callback hook is far too slow for large texts.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char ch : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        inString = false;
      }
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonDepth) {
        formatError("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      }
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    formatError(e.what());
  }
}

// Takes the objects in preorder, which puts the top object at index 0 and each owner before what
// it owns. ownedIndex relies on that order when the text is read back.
std::string serialize(const Store& store, Handle top, std::uint64_t rootId) {
  const std::vector<Handle> order = store.preorder(top, true);
  if (order.empty()) {
    throw Error(Code::NoObject, "OV: no object with handle " + std::to_string(top));
  }
  // Maps store handles to positions in the text. If the order is 40, 12, 55, a slot holding handle
  // 12 is written as 1.
  std::unordered_map<Handle, std::uint64_t> local;
  local.reserve(order.size());
  for (std::uint64_t i = 0; i < order.size(); ++i) local.emplace(order[i], i);

  json objects = json::array();
  for (const Handle h : order) {
    const Object& o = store.need(h);
    json params = json::array();
    for (const Param& p : o.params) {
      json values = json::array();
      for (const Slot& s : p.values) {
        switch (baseKind(p.kind)) {
          case ParameterType::Object:
            // An empty slot is written as null instead of being left out, so the values after it
            // keep their index.
            values.push_back(s.obj != kNoHandle ? json(local.at(s.obj)) : json());
            break;
          case ParameterType::ObjectRef:
            // A reference may outlive its target. One whose object is no longer in the store is
            // written as null, so the text never carries a handle that is already dead.
            if (s.obj == kNoHandle || store.find(s.obj) == nullptr) {
              values.push_back(nullptr);
            } else if (const auto it = local.find(s.obj); it != local.end()) {
              values.push_back(json{{"local", it->second}});
            } else {
              // The target lies outside this tree, so only its handle can be written. It has a
              // meaning only in the same root, which is why the root id is part of the document.
              values.push_back(json{{"handle", s.obj}});
            }
            break;
          case ParameterType::Double:
          case ParameterType::Float:
            values.push_back(encodeNumber(s.prim.get<double>()));
            break;
          default:
            values.push_back(s.prim);
            break;
        }
      }
      json param = json::object();
      param["name"] = p.name;
      param["kind"] = parameterTypeText(p.kind);
      param["units"] = p.units;
      param["values"] = std::move(values);
      params.push_back(std::move(param));
    }
    json entry = json::object();
    entry["type"] = o.type;
    entry["params"] = std::move(params);
    if (!o.carried.empty()) {
      json carried = json::array();
      for (const Handle k : o.carried) carried.push_back(local.at(k));
      entry["carried"] = std::move(carried);
    }
    // Tested by flag and not by length, so an origin with no steps is written as an empty array
    // and stays distinct from no origin at all.
    if (o.hasOrigin) {
      json origin = json::array();
      for (const PathStep& step : o.origin) {
        origin.push_back(json{{"name", step.name}, {"index", step.index}});
      }
      entry["origin"] = std::move(origin);
    }
    objects.push_back(std::move(entry));
  }
  json doc = json::object();
  doc["format"] = kFormat;
  doc["root"] = rootId;
  doc["objects"] = std::move(objects);
  // Invalid UTF-8 in names, units or values is replaced in the output instead of making dump()
  // throw.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

// Local indices and handles share Slot::obj, where a 3 could be either. The tag says which one it
// is until deserialize has translated it.
enum class RefTag : std::uint8_t { None, Local, External };

struct PlannedParam {
  Param param;               // object kinds hold local indices or handles in Slot::obj
  std::vector<RefTag> tags;  // ObjectRef only
};

// One object as read and checked, before anything exists in the store. Links are still positions
// in the text, so a plan can be dropped without any cleanup.
struct PlannedObject {
  std::string type;
  std::vector<PlannedParam> params;
  std::vector<std::uint64_t> carried;
  bool hasOrigin = false;
  std::vector<PathStep> origin;
};

const json& member(const json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) formatError(where + " has no \"" + key + "\"");
  return *it;
}

const std::string& textMember(const json& object, const char* key, const std::string& where) {
  const json& v = member(object, key, where);
  if (!v.is_string()) formatError(where + ": \"" + key + "\" must be a text");
  return v.get_ref<const std::string&>();
}

const json& arrayMember(const json& object, const char* key, const std::string& where) {
  const json& v = member(object, key, where);
  if (!v.is_array()) formatError(where + ": \"" + key + "\" must be an array");
  return v;
}

std::uint64_t unsignedValue(const json& v, const std::string& where) {
  // The parser marks -1 as signed and 2.0 as floating point, so both are refused here.
  if (!v.is_number_unsigned()) formatError(where + " must be an unsigned integer");
  return v.get<std::uint64_t>();
}

// An owned index must come after its owner, so the owners form a tree rooted at 0.
std::uint64_t ownedIndex(const json& v, std::uint64_t owner, std::vector<int>& owners,
                         const std::string& where) {
  const std::uint64_t k = unsignedValue(v, where);
  // Object 2 may own 3 but not 1 or itself, which rules out cycles. Index 0 can never be owned, as
  // no owner is smaller than 0.
  if (k <= owner || k >= owners.size())
    formatError(where + " names object " + std::to_string(k) + " out of order");
  if (++owners[k] > 1) formatError(where + " names object " + std::to_string(k) + " a second time");
  return k;
}

// Checks one entry and turns it into a plan without touching the store. It also counts in owners
// every object this entry claims, so the entries must share one vector for double claims to be
// noticed across them.
PlannedObject planObject(const json& entry, std::uint64_t i, std::vector<int>& owners) {
  const std::string where = "object " + std::to_string(i);
  if (!entry.is_object()) formatError(where + " must be a JSON object");
  PlannedObject plan;
  plan.type = textMember(entry, "type", where);
  if (plan.type.empty()) formatError(where + " has an empty type");
  // A set, so that an object with many parameters is read in linear time.
  std::unordered_set<std::string> names;
  for (const json& pj : arrayMember(entry, "params", where)) {
    const std::string pwhere = where + " parameter " + std::to_string(plan.params.size());
    if (!pj.is_object()) formatError(pwhere + " must be a JSON object");
    PlannedParam planned;
    Param& p = planned.param;
    p.name = textMember(pj, "name", pwhere);
    if (p.name.empty()) formatError(pwhere + " has an empty name");
    if (!names.insert(p.name).second) formatError(where + " repeats parameter '" + p.name + "'");
    const auto kind = parameterTypeFromText(textMember(pj, "kind", pwhere));
    if (!kind) formatError(pwhere + " has an unknown kind");
    p.kind = *kind;
    p.units = textMember(pj, "units", pwhere);
    const std::string vwhere = where + " parameter '" + p.name + "' value";
    for (const json& v : arrayMember(pj, "values", pwhere)) {
      Slot slot;
      if (p.kind == ParameterType::Object) {
        if (!v.is_null()) slot.obj = ownedIndex(v, i, owners, vwhere);
      } else if (p.kind == ParameterType::ObjectRef) {
        RefTag tag = RefTag::None;
        if (v.is_object() && v.size() == 1 && v.contains("local")) {
          slot.obj = unsignedValue(v.at("local"), vwhere);
          // Only the upper bound matters: a reference does not own its target, so it may point
          // backwards, forwards or at its own object. Index 0, the top object, is a valid target
          // too.
          if (slot.obj >= owners.size()) formatError(vwhere + " refers past the last object");
          tag = RefTag::Local;
        } else if (v.is_object() && v.size() == 1 && v.contains("handle")) {
          slot.obj = unsignedValue(v.at("handle"), vwhere);
          tag = RefTag::External;
        } else if (!v.is_null()) {
          formatError(vwhere + " must be null, {\"local\":k} or {\"handle\":h}");
        }
        planned.tags.push_back(tag);
      } else {
        try {
          slot.prim = normalizeValue(p.kind, v);
        } catch (const Error& e) {
          // Value errors are rethrown as format errors with the object and parameter named, so a
          // caller sees one error code for bad text.
          formatError(vwhere + ": " + e.what());
        }
      }
      p.values.push_back(std::move(slot));
    }
    plan.params.push_back(std::move(planned));
  }
  if (const auto it = entry.find("carried"); it != entry.end()) {
    if (!it->is_array()) formatError(where + ": \"carried\" must be an array");
    // Carried objects use the same owner count as Object values, so an object can be carried or
    // held in a slot, but not both.
    for (const json& k : *it) plan.carried.push_back(ownedIndex(k, i, owners, where + " carried"));
  }
  if (const auto it = entry.find("origin"); it != entry.end()) {
    if (!it->is_array()) formatError(where + ": \"origin\" must be an array");
    plan.hasOrigin = true;
    for (const json& step : *it) {
      if (!step.is_object()) formatError(where + " origin step must be a JSON object");
      plan.origin.push_back(
          {textMember(step, "name", where + " origin"),
           unsignedValue(member(step, "index", where + " origin"), where + " origin index")});
    }
  }
  return plan;
}

}  // namespace

// Works in three steps: plan and check all entries, create all objects, then fill them and
// translate indices into handles. Bad text therefore throws before the store changes. Returns the
// handle of object 0, the top of the new tree.
Handle deserialize(Store& store, const json& doc, std::uint64_t rootId) {
  if (!doc.is_object()) formatError("the text is not a JSON object");
  if (textMember(doc, "format", "the text") != kFormat) formatError("unknown format");
  const bool sameRoot = unsignedValue(member(doc, "root", "the text"), "\"root\"") == rootId;
  const json& entries = arrayMember(doc, "objects", "the text");
  if (entries.empty()) formatError("the text holds no object");

  // Everything is checked before the first object is made.
  std::vector<int> owners(entries.size(), 0);
  std::vector<PlannedObject> plans;
  plans.reserve(entries.size());
  for (std::uint64_t i = 0; i < entries.size(); ++i)
    plans.push_back(planObject(entries[i], i, owners));
  // Starts at 1 because the top object has no owner inside the text. With three objects of which
  // only 1 is claimed, owners is 0, 1, 0 and object 2 is reported.
  for (std::size_t k = 1; k < owners.size(); ++k) {
    if (owners[k] != 1) formatError("object " + std::to_string(k) + " has no owner");
  }

  std::vector<Handle> handles;
  handles.reserve(plans.size());
  // All objects are created before any is filled, because an owner's children come later in the
  // list and their handles must already be known. With handles 70, 71, 72, a slot holding index 2
  // becomes 72.
  for (PlannedObject& plan : plans) handles.push_back(store.create(std::move(plan.type)));
  for (std::size_t i = 0; i < plans.size(); ++i) {
    PlannedObject& plan = plans[i];
    Object& o = store.need(handles[i]);
    o.hasOrigin = plan.hasOrigin;
    o.origin = std::move(plan.origin);
    // Only param is moved out; tags stays in the plan and is read below. The index pi addresses
    // both lists, which requires that a newly created object has no parameters yet.
    for (PlannedParam& planned : plan.params) o.params.push_back(std::move(planned.param));
    for (std::uint32_t pi = 0; pi < o.params.size(); ++pi) {
      Param& p = o.params[pi];
      if (p.kind == ParameterType::Object) {
        for (std::uint64_t vi = 0; vi < p.values.size(); ++vi) {
          Slot& s = p.values[vi];
          if (s.obj == kNoHandle) continue;
          // The child is looked up while s.obj is still a local index. After the next line it
          // holds a store handle and can no longer index handles.
          Object& child = store.need(handles[s.obj]);
          s.obj = handles[s.obj];
          // The link is kept in both directions: the slot names the child, and the child records
          // its owner, the parameter and the position in it. Moving a value later means updating
          // these fields too.
          child.parent = handles[i];
          child.parentParam = pi;
          child.parentIndex = vi;
        }
      } else if (p.kind == ParameterType::ObjectRef) {
        const auto& tags = plan.params[pi].tags;
        for (std::size_t vi = 0; vi < p.values.size(); ++vi) {
          Slot& s = p.values[vi];
          if (tags[vi] == RefTag::Local) {
            s.obj = handles[s.obj];
          } else if (tags[vi] == RefTag::External && !sameRoot) {
            // A handle of another root would name an unrelated object here.
            s.obj = kNoHandle;
          }
        }
      }
    }
    for (const std::uint64_t k : plan.carried) {
      o.carried.push_back(handles[k]);
      // A carried object gets a carrier instead of a parent, since no parameter slot holds it.
      store.need(handles[k]).carrier = handles[i];
    }
  }
  return handles.front();
}

}  // namespace OV::detail
