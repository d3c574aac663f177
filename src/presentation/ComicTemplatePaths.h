#pragma once
// Resource paths of the comic view templates (pages live under "Pages/<layout>" as the layout catalogue names them,
// story starters under "StoryStarters/<templateLink>", their previews under "Story/<templateLink>").
namespace ComicTemplatePaths {
inline constexpr const char* BLANK_COMIC = "Comic/BlankComic";
inline constexpr const char* PANEL_PICTURE = "Comic/PanelPicture";
inline constexpr const char* STICKER = "Comic/Sticker";
inline constexpr const char* SPEECH_BUBBLE = "Comic/SpeechBubble";
inline constexpr const char* THOUGHT_BUBBLE = "Comic/ThoughtBubble";
inline constexpr const char* NARRATION_BUBBLE = "Comic/NarrationBubble";
inline constexpr const char* SELECTION = "Comic/Selection";
inline constexpr const char* SHADOW_RECT = "Comic/ShadowRect";
inline constexpr const char* STORY_STARTERS = "StoryStarters/";
inline constexpr const char* STORY_PREVIEWS = "Story/";
}  // namespace ComicTemplatePaths
