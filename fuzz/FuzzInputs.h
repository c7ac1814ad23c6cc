#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rotulix::fuzz {

// Parses every object in data the way a repair scan walks a file, and
// decodes each stream it meets (up to a cap, so a decompression bomb costs
// bounded memory).
void ParseAllObjects(const std::string& data);

// Uses the first byte of data to pick a filter chain and its parameters and
// decodes the rest of data through it.
void DecodeThroughFilterChain(const std::uint8_t* data, std::size_t size);

// Loads data as a whole document (repairing as needed), walks its pages,
// reads their fonts, and writes it back in full and as an incremental
// update. Refusals with a PDF error are fine; anything else is a finding.
void LoadAndSaveDocument(const std::string& data);

}  // namespace rotulix::fuzz
