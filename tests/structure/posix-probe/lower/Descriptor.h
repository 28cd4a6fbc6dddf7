#pragma once

#include <cerrno>
#include <unistd.h>
