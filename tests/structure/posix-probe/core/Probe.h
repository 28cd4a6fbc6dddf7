#pragma once

// A core header that reaches a POSIX header through one of a lower layer:
// the check must find it.
#include "lower/Descriptor.h"
