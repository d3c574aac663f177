#pragma once
// Registers every template of the comic views: pages per layout, the elements, the story starters and their
// previews. A content error is logged and leaves the affected templates unregistered.
class ComicViewTemplates {
public:
    static void Register();
};
