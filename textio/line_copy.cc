/*
 * Forwards copyLines to the template made for the base class MarkForms, so forms of different
 * derived classes can mix.
 */
#include "textio/line_copy.h"

#include "textio/line_copy_template.h"

namespace hwsdup {

LineCopyEnd copyLines(std::int32_t from, std::int32_t to, const std::vector<LineMark>& marks,
                      const std::function<void(ByteString& line)>& edit,
                      const std::function<bool()>& emptyCopy) {
  return copyLinesWith<MarkForms>(from, to, marks, edit, emptyCopy);
}

}  // namespace hwsdup
