// Render: the document text of the open file, in the form of its kind and view mode.
#pragma once

#include <cstddef>
#include <functional>  // std::function: the view's partial-text hook
#include <string>
#include <string_view>

#include "core/FileImage.h"
#include "core/FileKind.h"
#include "core/Stores.h"

namespace zq {

/// The document's view mode: 'T' text, 'H' HTML.
using ViewMode = char;
inline constexpr ViewMode kViewText = 'T';
inline constexpr ViewMode kViewHtml = 'H';

/// The most bytes the document text holds. No render comes near it (the
/// largest, a source image, is at most FileImage::kCapacity bytes); Render
/// never returns more.
inline constexpr std::size_t kDocumentTextCapacity = 6'291'456;

/// Called with the text written so far while a long notepad listing is built
/// (after every group whose number is 256 modulo 1024), so the view can show it.
/// Each call of one render is given the text of the call before with more
/// written behind it.
using PartialTextSink = std::function<void(std::string_view textSoFar)>;

/// What Render reads and changes: the document's kind, view mode, image and stores.
struct RenderInput {
  FileKind kind = kKindUnknown;
  ViewMode viewMode = kViewText;
  FileImage& image;                    // padded in place; the program kind recomputes its length
  Stores& stores;                      // the store of the kind is refilled, its marker set
  PartialTextSink onPartialText = {};  // may be empty
};

/// Unpacks the image into the store of its kind and returns the document text
/// (cp1251, CR LF): the plain listing, or the HTML page for P, D, B and N in
/// HTML mode. Never fails; an unrecognised kind gives a fixed two-line text.
std::string Render(const RenderInput& input);
/// The same text into `text`, reusing its buffer: a document that renders
/// again and again (megabytes for a whole notepad's page) takes no new memory.
void Render(const RenderInput& input, std::string& text);

}  // namespace zq
