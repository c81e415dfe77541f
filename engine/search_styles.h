// The search styles the front ends offer as their "Style" option, and the
// Searcher each names.  The first style is the default.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/searcher.h"

std::vector<std::string> searchStyleNames();
// The searcher of a style; nullptr for a name that is none of them.
std::unique_ptr<Searcher> makeSearcher(const std::string& style);
