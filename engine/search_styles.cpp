// The search styles; see search_styles.h.
#include "engine/search_styles.h"

#include "engine/classic_searcher.h"

std::vector<std::string> searchStyleNames() { return {"classic"}; }

std::unique_ptr<Searcher> makeSearcher(const std::string& style) {
    if (style == "classic") return std::make_unique<ClassicSearcher>();
    return nullptr;
}
