// The column kinds of the row format of the swap machinery, for the type descriptors' field
// mapping; declared once, with the row format.
#ifndef ORVEX_DSI_COLTYPE_H
#define ORVEX_DSI_COLTYPE_H

#include "orvextools/rowform.h"

#endif
