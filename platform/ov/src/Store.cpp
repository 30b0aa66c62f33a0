/*
 * Keeps a forest of typed objects addressed by integer handles and copies subtrees of it.
 * Ownership is recorded both ways, in the owner's slot or carried list and in the child's back
 * fields, so code can climb without searching. Copies go through cloneList, fed with handles in
 * preorder. collect also copies what references point to outside the subtree and records original
 * paths; resolve uses such paths to find counterparts below a target. Nothing here locks the
 * mutex, so callers must hold it.
 */
#include "Store.h"

#include <algorithm>
#include <unordered_set>

namespace OV::detail {

namespace {

std::string handleText(Handle h) { return std::to_string(h); }

}  // namespace

Param* Object::findParam(std::string_view name) noexcept {
  for (auto& p : params) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Param* Object::findParam(std::string_view name) const noexcept {
  return const_cast<Object*>(this)->findParam(name);
}

Store::Store() {
  types.reserve(TypeId::BuiltinCount);
  for (TypeIndex i = 0; i < TypeId::BuiltinCount; ++i) {
    const BuiltinType& b = builtinType(i);
    types.push_back({b.name, i, b.className, b.base});
    typeByName.emplace(b.name, i);
  }
  available.assign(types.size(), true);
}

Object* Store::find(Handle h) noexcept {
  // Handles start at 1, so handle 3 is objects[2]. A destroyed object leaves an empty pointer
  // there, and its handle therefore gives null too.
  if (h == kNoHandle || h > objects.size()) return nullptr;
  return objects[h - 1].get();
}

const Object* Store::find(Handle h) const noexcept { return const_cast<Store*>(this)->find(h); }

Object& Store::need(Handle h) {
  if (Object* o = find(h)) return *o;
  throw Error(Error::Code::NoObject, "OV: no object with handle " + handleText(h));
}

const Object& Store::need(Handle h) const { return const_cast<Store*>(this)->need(h); }

Param& Store::needParam(const orv3_1::ParamLoc& loc) {
  Object& o = need(loc.handle);
  if (Param* p = o.findParam(loc.name)) return *p;
  throw Error(Error::Code::NoParameter, "OV: object " + handleText(loc.handle) + " (" + o.type +
                                            ") has no parameter '" + loc.name + "'");
}

const Param& Store::needParam(const orv3_1::ParamLoc& loc) const {
  return const_cast<Store*>(this)->needParam(loc);
}

// The handle is the table size after the push. destroy empties entries instead of erasing them, so
// handles are not reused and objects keep their address.
Handle Store::create(std::string type) {
  auto o = std::make_unique<Object>();
  o->type = std::move(type);
  o->seq = nextSeq++;
  objects.push_back(std::move(o));
  ++counters.created;
  ++counters.live;
  return objects.size();
}

// The slot must already exist, as neither index is checked. destroy and pathOf find the slot again
// through these back fields.
void Store::link(Handle parent, std::uint32_t paramIndex, std::uint64_t index, Handle child) {
  need(parent).params[paramIndex].values[index].obj = child;
  Object& c = need(child);
  c.parent = parent;
  c.parentParam = paramIndex;
  c.parentIndex = index;
}

// The child must have no owner of either sort, and `parent` must not lie below it. Attaching A
// under its own grandchild C climbs C, B, A and throws Cycle.
void Store::checkAttachable(Handle parent, Handle child) const {
  const Object& c = need(child);
  if (c.parent != kNoHandle || c.carrier != kNoHandle) {
    throw Error(Error::Code::NotDetached,
                "OV: object " + handleText(child) + " already has an owner");
  }
  // Only an object that owns something can be an ancestor of `parent`;
  // skipping the walk keeps building long chains linear.
  bool ownsAny = !c.carried.empty();
  for (const Param& p : c.params) {
    if (ownsAny) break;
    if (p.kind != ParameterType::Object) continue;
    for (const Slot& s : p.values) ownsAny = ownsAny || s.obj != kNoHandle;
  }
  if (!ownsAny) {
    if (parent == child) {
      throw Error(Error::Code::Cycle,
                  "OV: object " + handleText(child) + " cannot be attached below itself");
    }
    return;
  }
  for (Handle h = parent; h != kNoHandle;) {
    if (h == child) {
      throw Error(Error::Code::Cycle,
                  "OV: object " + handleText(child) + " cannot be attached below itself");
    }
    const Object& o = need(h);
    h = o.parent != kNoHandle ? o.parent : o.carrier;
  }
}

// Detaches the object from its owner, then empties its whole subtree, carried copies included. An
// unknown or already destroyed handle is ignored. References held elsewhere are not updated: they
// keep a handle for which find gives null.
void Store::destroy(Handle h) {
  Object* o = find(h);
  if (o == nullptr) return;
  if (o->parent != kNoHandle) {
    if (Object* p = find(o->parent)) {
      Slot& slot = p->params[o->parentParam].values[o->parentIndex];
      if (slot.obj == h) slot.obj = kNoHandle;
    }
  } else if (o->carrier != kNoHandle) {
    if (Object* c = find(o->carrier)) {
      c->carried.erase(std::remove(c->carried.begin(), c->carried.end(), h), c->carried.end());
    }
  }
  std::vector<Handle> stack{h};
  while (!stack.empty()) {
    const Handle x = stack.back();
    stack.pop_back();
    auto& owned = objects[x - 1];
    if (!owned) continue;
    for (const Param& p : owned->params) {
      if (p.kind != ParameterType::Object) continue;
      for (const Slot& s : p.values) {
        if (s.obj != kNoHandle) stack.push_back(s.obj);
      }
    }
    stack.insert(stack.end(), owned->carried.begin(), owned->carried.end());
    owned.reset();
    ++counters.destroyed;
    --counters.live;
  }
}

std::vector<Handle> Store::children(Handle h) const {
  std::vector<std::pair<std::uint64_t, Handle>> bySeq;
  if (const Object* o = find(h)) {
    for (const Param& p : o->params) {
      if (p.kind != ParameterType::Object) continue;
      for (const Slot& s : p.values) {
        if (s.obj != kNoHandle) bySeq.emplace_back(need(s.obj).seq, s.obj);
      }
    }
  }
  // Pairs compare by seq first, so attach order holds across different parameters of the same
  // object.
  std::sort(bySeq.begin(), bySeq.end());
  std::vector<Handle> out;
  out.reserve(bySeq.size());
  for (const auto& entry : bySeq) out.push_back(entry.second);
  return out;
}

std::vector<Handle> Store::preorder(Handle h, bool withCarried) const {
  std::vector<Handle> out;
  if (find(h) == nullptr) return out;
  std::vector<Handle> stack{h};
  while (!stack.empty()) {
    const Handle x = stack.back();
    stack.pop_back();
    out.push_back(x);
    // The stack pops the newest entry first, so carried handles go in before children, and both in
    // reverse. With carried 9 and children 5 and 7 it holds 9, 7, 5, and 5 is visited next.
    if (withCarried) {
      const auto& carried = need(x).carried;
      stack.insert(stack.end(), carried.rbegin(), carried.rend());
    }
    const auto kids = children(x);
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  return out;
}

// Climbs through the owners, gathering steps bottom up, and reverses them at the end. A recorded
// origin stops the climb and becomes the front part: slot a[2] of an object with origin b[0]
// yields b[0], a[2]. A top without origin gives an empty path.
std::vector<PathStep> Store::pathOf(Handle h) const {
  std::vector<PathStep> reversed;
  const Object* o = find(h);
  while (o != nullptr) {
    if (o->hasOrigin) {
      std::vector<PathStep> path = o->origin;
      path.insert(path.end(), reversed.rbegin(), reversed.rend());
      return path;
    }
    if (o->parent == kNoHandle) break;
    const Object& p = need(o->parent);
    reversed.push_back({p.params[o->parentParam].name, o->parentIndex});
    o = &p;
  }
  return {reversed.rbegin(), reversed.rend()};
}

// An empty path returns `from` itself if it is alive. A cleared slot yields kNoHandle, which the
// next find or the final check catches.
Handle Store::walk(Handle from, const std::vector<PathStep>& path) const {
  Handle h = from;
  for (const PathStep& step : path) {
    const Object* o = find(h);
    if (o == nullptr) return kNoHandle;
    const Param* p = o->findParam(step.name);
    if (p == nullptr || p->kind != ParameterType::Object || step.index >= p->values.size()) {
      return kNoHandle;
    }
    h = p->values[step.index].obj;
  }
  return find(h) != nullptr ? h : kNoHandle;
}

// Tests the object's own type before its bases, so an exact match succeeds even when the type
// table has no row for that name.
bool Store::kindOf(Handle h, std::string_view typeName) const {
  const Object* o = find(h);
  if (o == nullptr) return false;
  const std::string* current = &o->type;  // no copies: walks run this per visited object
  // Bounded by the table size so a base loop made through addType cannot hang.
  for (std::size_t steps = 0; steps <= types.size(); ++steps) {
    if (*current == typeName) return true;
    const auto it = typeByName.find(*current);
    if (it == typeByName.end()) return false;
    const std::string& base = types[it->second].base;
    if (base.empty()) return false;
    current = &base;
  }
  return false;
}

// Works in two passes. The first creates the copies, whose params still hold old handles; the
// second rewrites them once the map is complete, so links to later elements work too. `src` must
// not be empty, as its first element decides the result.
Handle Store::cloneList(const std::vector<Handle>& src, HandleMap& local, const HandleMap* extra,
                        std::vector<std::pair<Handle, Handle>>* copied) {
  local.reserve(local.size() + src.size());
  for (const Handle x : src) {
    const Object& o = need(x);  // heap object: stays valid while create() grows the table
    // Creating in preorder hands out rising seq numbers, so siblings keep their order in the copy.
    const Handle n = create(o.type);
    Object& c = need(n);
    c.params = o.params;
    c.hasOrigin = o.hasOrigin;
    c.origin = o.origin;
    local.emplace(x, n);
    if (copied != nullptr) copied->emplace_back(x, n);
  }
  for (const Handle x : src) {
    const Object& o = need(x);
    const Handle n = local.at(x);
    Object& c = need(n);
    for (std::uint32_t pi = 0; pi < c.params.size(); ++pi) {
      Param& p = c.params[pi];
      if (p.kind == ParameterType::Object) {
        for (std::uint64_t vi = 0; vi < p.values.size(); ++vi) {
          Slot& s = p.values[vi];
          if (s.obj == kNoHandle) continue;
          const auto it = local.find(s.obj);
          if (it == local.end()) {
            s.obj = kNoHandle;
            continue;
          }
          s.obj = it->second;
          Object& child = need(it->second);
          child.parent = n;
          child.parentParam = pi;
          child.parentIndex = vi;
        }
      } else if (p.kind == ParameterType::ObjectRef) {
        for (Slot& s : p.values) {
          if (s.obj == kNoHandle) continue;
          if (const auto it = local.find(s.obj); it != local.end()) {
            s.obj = it->second;
          } else if (extra != nullptr) {
            if (const auto e = extra->find(s.obj); e != extra->end()) s.obj = e->second;
          }
        }
      }
    }
    for (const Handle k : o.carried) {
      const auto it = local.find(k);
      // Carried subtrees not listed in `src` are left out; resolve relies on this to drop groups
      // it does not need.
      if (it == local.end()) continue;
      c.carried.push_back(it->second);
      need(it->second).carrier = n;
    }
  }
  return local.at(src.front());
}

Handle Store::clone(Handle h) {
  HandleMap local;
  return cloneList(preorder(h, true), local, nullptr, nullptr);
}

// Copies the subtree, then scans the copies for references leading outside and copies those
// subtrees as well. New copies join `queue`, so their references are followed in turn, until none
// points at an original. References to destroyed objects are cleared.
Handle Store::collect(Handle h) {
  HandleMap copies;  // original -> copy, over every subtree copied so far
  std::vector<std::pair<Handle, Handle>> copied;
  const Handle top = cloneList(preorder(h, true), copies, nullptr, &copied);
  std::unordered_set<Handle> fresh;
  std::vector<Handle> queue;
  for (const auto& pair : copied) {
    fresh.insert(pair.second);
    queue.push_back(pair.second);
  }
  for (std::size_t next = 0; next < queue.size(); ++next) {
    Object& o = need(queue[next]);
    for (Param& p : o.params) {
      if (p.kind != ParameterType::ObjectRef) continue;
      for (Slot& s : p.values) {
        if (s.obj == kNoHandle || fresh.count(s.obj) != 0) continue;
        if (const auto it = copies.find(s.obj); it != copies.end()) {
          s.obj = it->second;
          continue;
        }
        if (find(s.obj) == nullptr) {
          s.obj = kNoHandle;
          continue;
        }
        HandleMap local;
        std::vector<std::pair<Handle, Handle>> carriedPairs;
        const Handle carriedTop = cloneList(preorder(s.obj, true), local, &copies, &carriedPairs);
        for (const auto& pair : carriedPairs) {
          Object& c = need(pair.second);
          c.hasOrigin = true;
          // The path comes from the original, whose owner chain is intact. If that was itself a
          // carried copy, pathOf starts from its older origin.
          c.origin = pathOf(pair.first);
          fresh.insert(pair.second);
          queue.push_back(pair.second);
          copies.emplace(pair.first, pair.second);
        }
        // Pulled-in subtrees hang on the top even when a deeper object refers to them, so resolve
        // finds them all in one list.
        need(top).carried.push_back(carriedTop);
        need(carriedTop).carrier = top;
        s.obj = carriedTop;
      }
    }
  }
  return top;
}

// Copies `h` with outside references re-pointed to objects at the same path below `target`. Each
// carried subtree of `h` forms a group, which is copied whole as soon as one reference into it
// finds no counterpart.
Handle Store::resolve(Handle h, Handle target) {
  // Carried subtrees of the top are only copied when a reference still needs them.
  const Object& source = need(h);
  std::unordered_map<Handle, std::size_t> groupOf;
  std::vector<std::vector<Handle>> groups;
  for (const Handle c : source.carried) {
    groups.push_back(preorder(c, true));
    for (const Handle x : groups.back()) groupOf.emplace(x, groups.size() - 1);
  }
  std::vector<Handle> main;
  std::unordered_set<Handle> inMain;
  for (const Handle x : preorder(h, true)) {
    if (groupOf.count(x) != 0) continue;
    main.push_back(x);
    inMain.insert(x);
  }

  HandleMap resolved;  // outside object -> object below target (only successes)
  std::unordered_set<Handle> tried;
  std::vector<bool> needed(groups.size(), false);
  std::vector<Handle> work = main;
  // `work` grows when a group becomes needed, so references inside that group are checked too and
  // can pull in further groups.
  for (std::size_t next = 0; next < work.size(); ++next) {
    for (const Param& p : need(work[next]).params) {
      if (p.kind != ParameterType::ObjectRef) continue;
      for (const Slot& s : p.values) {
        const Handle v = s.obj;
        if (v == kNoHandle || inMain.count(v) != 0) continue;
        if (tried.insert(v).second) {
          const Object* referred = find(v);
          if (referred != nullptr && target != kNoHandle) {
            const Handle r = walk(target, pathOf(v));
            // A matching path is not enough: the type names must be equal, and a derived type does
            // not count.
            if (r != kNoHandle && need(r).type == referred->type) resolved.emplace(v, r);
          }
        }
        if (resolved.count(v) != 0) continue;
        const auto g = groupOf.find(v);
        if (g != groupOf.end() && !needed[g->second]) {
          needed[g->second] = true;
          work.insert(work.end(), groups[g->second].begin(), groups[g->second].end());
        }
      }
    }
  }

  // The main part goes first because cloneList returns the copy of the first element, here `h`.
  std::vector<Handle> src = main;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    if (needed[g]) src.insert(src.end(), groups[g].begin(), groups[g].end());
  }
  HandleMap local;
  return cloneList(src, local, &resolved, nullptr);
}

}  // namespace OV::detail
