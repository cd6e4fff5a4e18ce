#pragma once
// The driver records and constants the drive-access code is written against. They are the
// driver kit's, shared with the back ends that answer them.

#include "DriverKit.h"
