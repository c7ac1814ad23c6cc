#pragma once

namespace rotulix::platform {

// Tunes the C library's heap for programs that build and write PDF files:
// a save allocates and frees many short-lived buffers, and a heap that
// hands freed memory back to the system after each of them, only to ask
// for it again at once, spends its time in page faults. Keeps some freed
// memory at the top of the heap and grows it in larger steps. Memory that
// is never touched costs nothing. Call once, early in main.
void TuneHeapForDocumentWork();

}  // namespace rotulix::platform
