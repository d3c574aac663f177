#pragma once
// The template of the print popup ("POPUP_PrintComic").
class PrintingTemplates {
public:
    static void Register();
};
