#pragma once

// The indented text of a client model's full document, made one model at a
// time: the whole tree's document is never held in memory at once.

#include <memory>
#include <string>

#include <brevant/studies/ClientModel.h>

namespace Brevant::Impl {

/// Exactly the text `toJSON` then `dump(4, fill)` give for `root`, with the
/// same exceptions. A tree holding a model or PLM details of another class
/// is written through its whole document.
std::string modelDocumentText(const std::shared_ptr<const Brevant::ClientModel>& root, char fill);

}  // namespace Brevant::Impl
