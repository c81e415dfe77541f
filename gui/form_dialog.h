// A small modal form: a column of labelled text fields with OK and Cancel,
// and a line under them where a refused entry says why.  The game-info and
// time-control dialogs are made of it.  Texts are UTF-8 (the callers
// convert their Big5 at this display boundary).  Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FormField {
    std::string label;
    std::string value;     // shown first; the entry when the form is taken
    bool editable = true;  // false: shown only
    bool numeric = false;  // a number field (digits and a point)
    std::string tip;
};

// Shows the form until OK is taken with entries that check accepts (check
// answers "" for them, or why not, which the form shows) or the form is
// cancelled (Cancel, Escape, the close box).  True when taken; the fields'
// values then hold the entries.
bool ask_form(const std::string& title, std::vector<FormField>& fields,
              const std::function<std::string(const std::vector<FormField>&)>& check);
