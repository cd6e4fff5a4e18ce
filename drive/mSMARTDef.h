#pragma once
// mSMARTDef, the drive-access module's records and constants: the driver kit's S.M.A.R.T.
// interface (DriverKit.h). Kept as a module of its own name because the design names it; the
// definitions sit in platform/, as the back ends that answer the requests need them too.

#include "DriverKit.h"
