/*
 * Walks the JPEG's segments to learn whether EXIF data exists, then lets libexif parse it and
 * takes the orientation from the primary image's directory. The result starts as Absent with value
 * 1, and later steps change it only on a definite finding. A separate mapping gives the turn for a
 * stored value.
 */
#include "platform/pictures/ExifOrientation.h"

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

#include "platform/pictures/PictureDecoder.h"

namespace platform {

ExifOrientation readExifOrientation(std::string_view jpeg) {
    ExifOrientation out;
    if (sniffPictureFormat(jpeg) != PictureFormat::Jpeg) return out;
    // Look for an APP1 "Exif" segment before handing bytes to libexif, so that "no EXIF"
    // and "damaged EXIF" stay apart.
    bool hasExif = false;
    // Position 2 skips the start-of-image marker; from then on pos stands at a marker, and four
    // bytes are needed for marker and length.
    for (std::size_t pos = 2; pos + 4 <= jpeg.size();) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
        if (byte(pos) != 0xff) break;
        const unsigned char marker = byte(pos + 1);
        if (marker == 0xda || marker == 0xd9) break;  // start of scan or end: no more metadata
        // The big-endian length counts its own two bytes but not the marker, so a value below 2 is
        // malformed. Bytes 00 10 mean 16, which moves pos from 2 to 20.
        const std::size_t length = (static_cast<std::size_t>(byte(pos + 2)) << 8) | byte(pos + 3);
        if (length < 2) break;
        if (marker == 0xe1 && length >= 8 && pos + 10 <= jpeg.size() && jpeg.substr(pos + 4, 6) == std::string_view("Exif\0\0", 6)) {
            hasExif = true;
            break;
        }
        pos += 2 + length;
    }
    if (!hasExif) return out;

    ExifData* data = exif_data_new();
    if (!data) {
        out.status = ExifOrientation::Status::Unreadable;
        out.error = "out of memory";
        return out;
    }
    // Must come before loading: with this option on, libexif may add or alter tags to fit the
    // specification, hiding what was stored.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned int>(jpeg.size()));
    ExifContent* ifd0 = data->ifd[EXIF_IFD_0];
    // Loading returns no status, so an empty primary directory is taken as the sign of failure.
    if (!ifd0 || ifd0->count == 0) {
        out.status = ExifOrientation::Status::Unreadable;
        out.error = "EXIF data cannot be read";
    } else if (ExifEntry* entry = exif_content_get_entry(ifd0, EXIF_TAG_ORIENTATION);
               entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->data && entry->size >= 2) {
        int v = exif_get_short(entry->data, exif_data_get_byte_order(data));
        if (v >= 1 && v <= 8) {
            out.status = ExifOrientation::Status::Found;
            out.value = v;
        }
    }
    exif_data_unref(data);
    return out;
}

Turn turnForExifOrientation(int orientation) {
    // The default covers 1 and numbers outside 1 to 8.
    switch (orientation) {
        case 2: return Turn::Mirror;
        case 3: return Turn::Rotate180;
        case 4: return Turn::MirrorRotate180;
        case 5: return Turn::MirrorRotate270;
        case 6: return Turn::Rotate90;
        case 7: return Turn::MirrorRotate90;
        case 8: return Turn::Rotate270;
        default: return Turn::None;
    }
}

}  // namespace platform
