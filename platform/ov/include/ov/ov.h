#pragma once

#include "ov/Builder.h"
#include "ov/DesignStep.h"
#include "ov/Error.h"
#include "ov/Locations.h"
#include "ov/Orvane.h"
#include "ov/OrvaneObject.h"
#include "ov/ParameterType.h"
#include "ov/Spec.h"
#include "ov/TypeTable.h"
#include "ov/VersionInfo.h"
