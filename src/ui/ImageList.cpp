/*
 * ImageList loads a bitmap strip resource into an image list, cut into images imageWidth pixels
 * wide, with maskColor as the transparent colour. Create must run first, because SetShapeColour
 * reloads the strip through the instance and settings saved there. For a colour, every pixel that
 * is not the mask colour is repainted in it. An empty colour keeps the resource's own pixels. All
 * images are then replaced.
 */
#include "ImageList.h"

#include <vector>

namespace ui {

namespace {

BitmapHandle LoadStrip(HINSTANCE instance, const ImageListSettings& settings)
{
    return BitmapHandle(static_cast<HBITMAP>(
        ::LoadImageA(instance, MAKEINTRESOURCEA(settings.bitmapResource), IMAGE_BITMAP, 0, 0,
                     LR_CREATEDIBSECTION)));
}

// Paints every pixel that is not the transparent colour in the shape colour.
void PaintShapes(HBITMAP strip, COLORREF transparent, COLORREF shape)
{
    BITMAP size{};
    if (!::GetObjectA(strip, sizeof size, &size))
        return;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size.bmWidth;
    // A negative height reads and writes rows top-down; both calls use the same format, so each
    // pixel returns to its place.
    format.bmiHeader.biHeight = -size.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<RGBQUAD> pixels(size_t(size.bmWidth) * size_t(size.bmHeight));
    const HDC screen = ::GetDC(nullptr);
    if (::GetDIBits(screen, strip, 0, UINT(size.bmHeight), pixels.data(), &format,
                    DIB_RGB_COLORS)) {
        for (RGBQUAD& pixel : pixels) {
            // RGBQUAD holds blue, green, red in that order, so the colour is rebuilt with RGB to
            // compare it with the COLORREF.
            if (RGB(pixel.rgbRed, pixel.rgbGreen, pixel.rgbBlue) != transparent)
                pixel = {GetBValue(shape), GetGValue(shape), GetRValue(shape), 0};
        }
        ::SetDIBits(screen, strip, 0, UINT(size.bmHeight), pixels.data(), &format,
                    DIB_RGB_COLORS);
    }
    ::ReleaseDC(nullptr, screen);
}

} // namespace

void ImageList::Create(const CreateContext& context)
{
    instance_ = context.instance;
    settings_ = std::get<ImageListSettings>(context.settings);
    images_.reset(::ImageList_LoadImageA(context.instance, MAKEINTRESOURCEA(settings_.bitmapResource),
                                         settings_.imageWidth, 0, settings_.maskColor, IMAGE_BITMAP,
                                         LR_CREATEDIBSECTION));
}

int ImageList::Count() const { return images_ ? ::ImageList_GetImageCount(images_.get()) : 0; }

bool ImageList::SetShapeColour(std::optional<COLORREF> colour)
{
    // Returns true only when the images were replaced; an unchanged colour returns false without
    // reloading.
    if (colour == shapeColour_)
        return false;
    // Each change starts from a fresh copy of the strip, so recolourings never build on each
    // other.
    const BitmapHandle strip = LoadStrip(instance_, settings_);
    if (!images_ || !strip)
        return false;
    shapeColour_ = colour;
    if (colour)
        PaintShapes(strip.get(), settings_.maskColor, *colour);
    ::ImageList_Remove(images_.get(), -1);
    ::ImageList_AddMasked(images_.get(), strip.get(), settings_.maskColor);
    return true;
}

} // namespace ui
