#pragma once

struct Shared {};
