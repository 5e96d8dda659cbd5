#include "ImageList.h"

namespace ui {

void ImageList::Create(const CreateContext& context)
{
    const auto& settings = std::get<ImageListSettings>(context.settings);
    images_.reset(::ImageList_LoadImageA(context.instance, MAKEINTRESOURCEA(settings.bitmapResource),
                                         settings.imageWidth, 0, settings.maskColor, IMAGE_BITMAP,
                                         LR_CREATEDIBSECTION));
}

int ImageList::Count() const { return images_ ? ::ImageList_GetImageCount(images_.get()) : 0; }

} // namespace ui
