// The door's one kind of question: an answer of at most maxLength characters,
// echoed in red on black.
#pragma once

#include <cstdint>
#include <string>

namespace reelix {

std::string AskCaller(int16_t maxLength);

}  // namespace reelix
