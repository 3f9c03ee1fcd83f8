// The Werkbank's folder: graph files read, listed and saved only directly
// inside it, through a descriptor of it opened at start, never by a path.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "WerkbankGraph.h"

// The graph file `name` of the folder, read as the menu reads it. With
// `quiet`, a file that is no graph file gives nothing instead of a refusal.
std::optional<WerkbankGraph> readGraphIn(int folder, const std::string& name, bool quiet);

// A graph file's bytes, `text`, read as readGraphIn reads the file `name`:
// the same checks, the same refusals.
WerkbankGraph graphOfText(const std::string& name, const std::string& text);

// The plain names of the folder's graph files that fit on a page, sorted.
std::vector<std::string> graphFilesIn(int folder);

// Writes `text` whole to a temporary file in the folder and renames it to
// `name`; an existing name only with `overwrite`. Refuses with 409 or 500.
void saveIn(int folder, const std::string& name, const std::string& text, bool overwrite);
