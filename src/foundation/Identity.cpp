// The identity mix-ins and generic fields: constructors, moves and their keys.
#include <brevant/foundation/GenericNamedUniquelyIdentified.h>
#include <brevant/foundation/GenericVisibleIdentified.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/foundation/impl/GenericNamedUniquelyIdentified.h>
#include <brevant/foundation/impl/GenericVisibleIdentified.h>
#include <brevant/foundation/impl/NamedUniquelyIdentified.h>
#include <brevant/foundation/impl/VisibleIdentified.h>

#include <cstring>

#include <hxl/hxlUniId.h>

#include "foundation/JsonReading.h"

namespace Brevant {

// Both buffers start zeroed, so the text is empty if nothing gets written to it. The length is
// capped at 39, one less than the buffer, even when no terminator is found.
std::string UniquelyIdentified::generateGUID() {
  unsigned char id[16] = {};
  char text[40] = {};
  (void)hxlUniIdGen14(id, 4, 0);
  (void)hxlUniIdFormat(text, sizeof text, 0, id, 0, 0);
  // The toolkit writes under 40 characters; never read past the buffer.
  return std::string(text, ::strnlen(text, sizeof text - 1));
}

// --- writers -------------------------------------------------------------

void UniquelyIdentified::addToJSON(json& target) const { target["guid"] = getGUID(); }

// Writers ask the getter and don't touch a field, so a subclass that overrides the getter decides
// what is written.
void Identified::addToJSON(json& target) const { target["id"] = getID(); }

void Named::addToJSON(json& target) const { target["name"] = getName(); }

// Each base adds its own key to the same object. The calls are qualified to run exactly those
// versions; an unqualified addToJSON would dispatch back to the override and recurse.
void NamedUniquelyIdentified::addToJSON(json& target) const {
  Named::addToJSON(target);
  UniquelyIdentified::addToJSON(target);
}

// The name is written even when empty, while the token and the icon get a key only when they hold
// text. Readers therefore have to treat those two keys as optional.
void Visible::addToJSON(json& target) const {
  Named::addToJSON(target);
  std::string token = getNameI18NToken();
  if (!token.empty()) target["nameI18NToken"] = std::move(token);
  std::string icon = getIconResource();
  if (!icon.empty()) target["iconResource"] = std::move(icon);
}

void VisibleIdentified::addToJSON(json& target) const {
  Identified::addToJSON(target);
  Visible::addToJSON(target);
}

// Writes nothing when there are no fields and no removal is flagged. With a removal flagged, an
// empty map is still written as an empty object, so the document differs from one whose fields
// were never touched.
void GenericEntity::addToJSON(json& target) const {
  std::map<std::string, json> fields = getGenericFields();
  if (fields.empty() && !isFieldRemoved()) return;
  json& object = target["genericFields"];
  // A new key starts out as null, and get_ref to an object throws on null, so the slot must become
  // an object first. Starting empty also means that merge meets no equal key and moves every
  // field.
  object = json::object();
  // The copy's nodes move into the document whole: no key or value is copied again.
  object.get_ref<json::object_t&>().merge(fields);
}

void GenericNamedUniquelyIdentified::addToJSON(json& target) const {
  NamedUniquelyIdentified::addToJSON(target);
  GenericEntity::addToJSON(target);
}

void GenericVisibleIdentified::addToJSON(json& target) const {
  VisibleIdentified::addToJSON(target);
  GenericEntity::addToJSON(target);
}

// --- readers -------------------------------------------------------------

namespace {
// Throws the JSON library's exception when the key is absent or its value is not a string. The
// text is assigned only after the conversion, so it keeps its old content on failure.
void readRequiredText(const json& document, const char* key, std::string& text) {
  text = document.at(key).get<std::string>();
}
}  // namespace

void UniquelyIdentified::fromJSON(const json& document, std::string& guid) {
  readRequiredText(document, "guid", guid);
}

void Identified::fromJSON(const json& document, std::string& id) {
  readRequiredText(document, "id", id);
}

void Named::fromJSON(const json& document, std::string& name) {
  readRequiredText(document, "name", name);
}

// The name is read first: if only "guid" is missing, this throws with the name already replaced.
// Callers must not rely on the arguments being untouched after a failure.
void NamedUniquelyIdentified::fromJSON(const json& document, std::string& guid, std::string& name) {
  Named::fromJSON(document, name);
  UniquelyIdentified::fromJSON(document, guid);
}

// Only "name" is required; a document without the token or the icon is still accepted.
void Visible::fromJSON(const json& document, std::string& name, std::string& nameI18NToken,
                       std::string& iconResource) {
  Named::fromJSON(document, name);
  Impl::getOptionalField(document, "nameI18NToken", nameI18NToken);
  Impl::getOptionalField(document, "iconResource", iconResource);
}

void VisibleIdentified::fromJSON(const json& document, std::string& id, std::string& name,
                                 std::string& nameI18NToken, std::string& iconResource) {
  Identified::fromJSON(document, id);
  Visible::fromJSON(document, name, nameI18NToken, iconResource);
}

// Has to accept a missing key, because the writer leaves it out for an entity without fields.
void GenericEntity::fromJSON(const json& document, std::map<std::string, json>& genericFields) {
  Impl::getOptionalField(document, "genericFields", genericFields);
}

void GenericNamedUniquelyIdentified::fromJSON(const json& document, std::string& guid,
                                              std::string& name,
                                              std::map<std::string, json>& genericFields) {
  NamedUniquelyIdentified::fromJSON(document, guid, name);
  GenericEntity::fromJSON(document, genericFields);
}

// The required keys "id" and "name" are read before the optional ones, so a document lacking
// either fails before the generic fields are touched.
void GenericVisibleIdentified::fromJSON(const json& document, std::string& id, std::string& name,
                                        std::string& nameI18NToken, std::string& iconResource,
                                        std::map<std::string, json>& genericFields) {
  VisibleIdentified::fromJSON(document, id, name, nameI18NToken, iconResource);
  GenericEntity::fromJSON(document, genericFields);
}

// --- implementations -------------------------------------------------------

namespace Impl {

namespace {
// Moves leave the source empty, which the standard does not promise for strings.
template <class T>
T takeOver(T& source) noexcept {
  T taken = std::move(source);
  source.clear();
  return taken;
}
}  // namespace

// An object made without a GUID gets a fresh one, so two default-constructed objects do not share
// an empty identity.
UniquelyIdentified::UniquelyIdentified() : guid(generateGUID()) {}

// An empty text asks for a new GUID; any other text is kept as given, without a format check. The
// condition is evaluated before the move, so the test sees the caller's text.
UniquelyIdentified::UniquelyIdentified(std::string text)
    : guid(text.empty() ? generateGUID() : std::move(text)) {}

// The interface base receives the source as an lvalue and so takes nothing from it; only the GUID
// is moved. The source ends up with an empty GUID, not a newly generated one.
UniquelyIdentified::UniquelyIdentified(UniquelyIdentified&& other) noexcept
    : Brevant::UniquelyIdentified(other), guid(takeOver(other.guid)) {}

UniquelyIdentified& UniquelyIdentified::operator=(UniquelyIdentified&& other) noexcept {
  if (this != &other) guid = takeOver(other.guid);
  return *this;
}

Identified::Identified(Identified&& other) noexcept
    : Brevant::Identified(other), id(takeOver(other.id)) {}

Identified& Identified::operator=(Identified&& other) noexcept {
  if (this != &other) id = takeOver(other.id);
  return *this;
}

Named::Named(Named&& other) noexcept : Brevant::Named(other), name(takeOver(other.name)) {}

Named& Named::operator=(Named&& other) noexcept {
  if (this != &other) name = takeOver(other.name);
  return *this;
}

// The GUID comes from the default constructor of the UniquelyIdentified base, which generates one.
NamedUniquelyIdentified::NamedUniquelyIdentified(std::string text) { setName(std::move(text)); }

// The base has already generated a GUID by the time the body runs; setGUID is then handed the
// caller's text.
NamedUniquelyIdentified::NamedUniquelyIdentified(std::string text, std::string guidText) {
  setName(std::move(text));
  setGUID(std::move(guidText));
}

// The name belongs to the Named base, so it goes through that class's setter and not through the
// initialiser list.
Visible::Visible(std::string nameText, std::string token, std::string icon)
    : nameI18NToken(std::move(token)), iconResource(std::move(icon)) {
  setName(std::move(nameText));
}

// Moving into Impl::Named takes only the name, so the token and the icon are still intact in the
// source when the initialisers after it take them over.
Visible::Visible(Visible&& other) noexcept
    : Brevant::Named(other),
      Impl::Named(std::move(other)),
      Brevant::Visible(other),
      nameI18NToken(takeOver(other.nameI18NToken)),
      iconResource(takeOver(other.iconResource)) {}

Visible& Visible::operator=(Visible&& other) noexcept {
  if (this != &other) {
    Impl::Named::operator=(std::move(other));
    // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
    nameI18NToken = takeOver(other.nameI18NToken);
    // The source is left with all three texts empty, as after the move constructor.
    iconResource = takeOver(other.iconResource);
  }
  return *this;
}

// Needs no self-move check of its own, since both base operators make one. Each base takes only
// its own member, so the second call still finds the name in place.
NamedUniquelyIdentified& NamedUniquelyIdentified::operator=(
    NamedUniquelyIdentified&& other) noexcept {
  Impl::UniquelyIdentified::operator=(std::move(other));
  // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
  Impl::Named::operator=(std::move(other));
  return *this;
}

VisibleIdentified& VisibleIdentified::operator=(VisibleIdentified&& other) noexcept {
  Impl::Identified::operator=(std::move(other));
  // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
  Impl::Visible::operator=(std::move(other));
  return *this;
}

GenericNamedUniquelyIdentified& GenericNamedUniquelyIdentified::operator=(
    GenericNamedUniquelyIdentified&& other) noexcept {
  Impl::NamedUniquelyIdentified::operator=(std::move(other));
  // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
  Impl::GenericEntity::operator=(std::move(other));
  return *this;
}

// The bases own separate members, so assigning the generic fields before the id and the texts
// gives the same result as the other order.
GenericVisibleIdentified& GenericVisibleIdentified::operator=(
    GenericVisibleIdentified&& other) noexcept {
  Impl::GenericEntity::operator=(std::move(other));
  // NOLINTNEXTLINE(bugprone-use-after-move): base moves take only their own part
  Impl::VisibleIdentified::operator=(std::move(other));
  return *this;
}

// All four texts live in base classes, so they are set through setters once the bases exist.
VisibleIdentified::VisibleIdentified(std::string idText, std::string nameText, std::string token,
                                     std::string icon) {
  setID(std::move(idText));
  setName(std::move(nameText));
  setNameI18NToken(std::move(token));
  setIconResource(std::move(icon));
}

// The map is emptied in the source, but the removal flag is only copied, so a moved-from entity
// keeps its flag. The move assignment does the same.
GenericEntity::GenericEntity(GenericEntity&& other) noexcept
    : Brevant::JsonSerializable(other),
      Brevant::GenericEntity(other),
      genericFields(takeOver(other.genericFields)),
      fieldRemoved(other.fieldRemoved) {}

GenericEntity& GenericEntity::operator=(GenericEntity&& other) noexcept {
  if (this != &other) {
    genericFields = takeOver(other.genericFields);
    fieldRemoved = other.fieldRemoved;
  }
  return *this;
}

// Adding a name that is already present replaces its value: after adding "size" as 1 and then as
// 2, the map holds one "size" with 2.
void GenericEntity::addGenericField(std::string fieldName, json value) {
  genericFields.insert_or_assign(std::move(fieldName), std::move(value));
}

void GenericEntity::removeGenericField(std::string fieldName) {
  fieldRemoved = genericFields.erase(fieldName) > 0;
}

}  // namespace Impl
}  // namespace Brevant
