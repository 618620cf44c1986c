// The members of a JSON text's outermost object counted as written, a name given twice counted twice.
#pragma once

#include <boost/json/basic_parser_impl.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tq::fuzz {

namespace detail {

// A parsed object keeps only the last member of a name, so the fuzzers count
// the keys from the parser's events instead.
struct KeyCounter {
  static constexpr std::size_t max_array_size = -1;
  static constexpr std::size_t max_object_size = -1;
  static constexpr std::size_t max_string_size = -1;
  static constexpr std::size_t max_key_size = -1;
  int depth = 0;
  std::size_t keys = 0;
  bool on_document_begin(boost::json::error_code&) { return true; }
  bool on_document_end(boost::json::error_code&) { return true; }
  bool on_array_begin(boost::json::error_code&) { return ++depth, true; }
  bool on_array_end(std::size_t, boost::json::error_code&) { return --depth, true; }
  bool on_object_begin(boost::json::error_code&) { return ++depth, true; }
  bool on_object_end(std::size_t, boost::json::error_code&) { return --depth, true; }
  bool on_string_part(boost::json::string_view, std::size_t, boost::json::error_code&) { return true; }
  bool on_string(boost::json::string_view, std::size_t, boost::json::error_code&) { return true; }
  bool on_key_part(boost::json::string_view, std::size_t, boost::json::error_code&) { return true; }
  bool on_key(boost::json::string_view, std::size_t, boost::json::error_code&) {
    if (depth == 1) ++keys;
    return true;
  }
  bool on_number_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_int64(std::int64_t, boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_uint64(std::uint64_t, boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_double(double, boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_bool(bool, boost::json::error_code&) { return true; }
  bool on_null(boost::json::error_code&) { return true; }
  bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
  bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }
};

}  // namespace detail

// The keys of the outermost object, duplicates included; meaningful only for
// a text that parses as an object.
inline std::size_t TopLevelKeys(std::string_view text) {
  boost::json::basic_parser<detail::KeyCounter> p{boost::json::parse_options{}};
  boost::json::error_code ec;
  p.write_some(false, text.data(), text.size(), ec);
  return p.handler().keys;
}

}  // namespace tq::fuzz
