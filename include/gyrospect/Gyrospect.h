// Everything a host exchanges with the navigation component: include this alone.
#pragma once

#include "ByteStream.h"
#include "HostServices.h"
#include "IGyrospect.h"
#include "Ids.h"
#include "Message.h"
#include "NavigationMode.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Types.h"
#include "platform/com/Unknown.h"
