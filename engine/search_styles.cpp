// The search styles; see search_styles.h.
#include "engine/search_styles.h"

#include "engine/classic_searcher.h"
#include "engine/full_searcher.h"

std::vector<std::string> searchStyleNames() { return {"classic", "full"}; }

std::unique_ptr<Searcher> makeSearcher(const std::string& style) {
    if (style == "classic") return std::make_unique<ClassicSearcher>();
    if (style == "full") return std::make_unique<FullSearcher>();
    return nullptr;
}
