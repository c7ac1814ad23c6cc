#pragma once

#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace rotulix::pdf {

class TgtPDFDocument;

// The stamps of one labelled copy, in the job's order: the label lines
// (UTF-8, at most three, "Aluno: ...", "Turma: ...", "Disciplina: ...", or
// the teacher's line) under the content of page 1 in Calibri 12 black,
// 10 pixels from the left and 10, 30 and 50 pixels from the top; the logo
// (100 x 64 pixels) over the content at the top right of every page; the
// rule (2 points wide, black) from (10, 70) to (791, 70) pixels over the
// content of page 1. Sets the document's unit to pixels.
void StampLabelledCopy(TgtPDFDocument& document, const std::vector<std::string>& lines,
                       const platform::TBitmap& logo);

// The two halves of StampLabelledCopy, for documents that hold several
// copies: the label lines under the content of one page, and the logo on
// pages firstPage to lastPage with the rule on firstPage. Both set the
// document's unit to pixels.
void StampLabelLines(TgtPDFDocument& document, const std::vector<std::string>& lines, int page);
void StampLogoAndRule(TgtPDFDocument& document, const platform::TBitmap& logo, int firstPage,
                      int lastPage);

}  // namespace rotulix::pdf
