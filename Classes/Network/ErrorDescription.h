// The debugging description of a transport error (never shown to the user).
#pragma once

#include <string>

#include "Base/Http.h"

std::string errorDescription(const base::http::Error& error);
