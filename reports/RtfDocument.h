#pragma once

#include <string>

namespace vesk {

// Wraps paragraphs of the log or of a report into the complete RTF document the viewer shows.
std::string RtfDocument(const std::string& content);

}  // namespace vesk
