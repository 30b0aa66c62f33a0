#pragma once

// The whole public interface of the library.

#include <brevant/Export.h>
#include <brevant/foundation/Exception.h>
#include <brevant/foundation/Json.h>
#include <brevant/foundation/JsonSerializable.h>
#include <brevant/foundation/VrdsLoggable.h>
#include <brevant/foundation/Enums.h>
#include <brevant/foundation/GenericEntity.h>
#include <brevant/foundation/GenericEntityStruct.h>
#include <brevant/foundation/GenericNamedUniquelyIdentified.h>
#include <brevant/foundation/GenericVisibleIdentified.h>
#include <brevant/foundation/Identified.h>
#include <brevant/foundation/Named.h>
#include <brevant/foundation/NamedUniquelyIdentified.h>
#include <brevant/foundation/ParameterValue.h>
#include <brevant/foundation/ParameterWriter.h>
#include <brevant/foundation/StudyParameter.h>
#include <brevant/foundation/Streams.h>
#include <brevant/foundation/UniquelyIdentified.h>
#include <brevant/foundation/Value.h>
#include <brevant/foundation/ValueLoc.h>
#include <brevant/foundation/Visible.h>
#include <brevant/foundation/VisibleIdentified.h>
#include <brevant/foundation/impl/GenericEntity.h>
#include <brevant/foundation/impl/GenericNamedUniquelyIdentified.h>
#include <brevant/foundation/impl/GenericVisibleIdentified.h>
#include <brevant/foundation/impl/Identified.h>
#include <brevant/foundation/impl/Named.h>
#include <brevant/foundation/impl/NamedUniquelyIdentified.h>
#include <brevant/foundation/impl/ParameterValue.h>
#include <brevant/foundation/impl/StudyParameter.h>
#include <brevant/foundation/impl/UniquelyIdentified.h>
#include <brevant/foundation/impl/Visible.h>
#include <brevant/foundation/impl/VisibleIdentified.h>
#include <brevant/cloud/AppData.h>
