#pragma once
// How a line is spoken: in the speaking voice of speech bubbles and narration, or in the softer, slower voice of a
// thought.
namespace speech {

enum class Voice { Speech, Thought };

}  // namespace speech
