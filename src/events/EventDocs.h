// The condition and action tables of the game format's documentation, written from the name tables.
#pragma once

#include <string>

// Markdown: the parameter kinds, then one row per condition and one per action, in table order.
std::string EventTablesMarkdown();
