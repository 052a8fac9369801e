// The runtime toolkit.
#pragma once

#include "orvextools/defs.h"
#include "orvextools/trace.h"
#include "orvextools/abort.h"
#include "orvextools/buf.h"
#include "orvextools/strutil.h"
#include "orvextools/tools.h"
#include "orvextools/filelock.h"
#include "orvextools/modp.h"
