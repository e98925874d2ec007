#pragma once
// One entry of a translation table written by tarvo_ts_table: a source text
// and its translation, both UTF-8.

namespace tarvo {

struct TextPair {
    const char* source;
    const char* translation;
};

}  // namespace tarvo
