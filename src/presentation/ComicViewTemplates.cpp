/*
 * Registers element templates first, then those of pages and stories, which need the content
 * catalogues.
 */
#include "presentation/ComicViewTemplates.h"

#include <exception>
#include <string>

#include "comic/ContentCatalogues.h"
#include "platform/engine/Debug.h"
#include "presentation/ElementTemplateBuilder.h"
#include "presentation/PageTemplateBuilder.h"
#include "presentation/StoryTemplateBuilder.h"

void ComicViewTemplates::Register() {
    // Stays outside the try block, so elements remain registered when the catalogues fail. A
    // failing page step also skips the stories.
    ElementTemplateBuilder::Register();
    try {
        const ContentCatalogues& catalogues = ContentCatalogues::Shared();
        PageTemplateBuilder::Register(catalogues);
        StoryTemplateBuilder::Register(catalogues);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The page templates cannot be made: ") + e.what());
    }
}
