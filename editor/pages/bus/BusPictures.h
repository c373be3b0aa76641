#pragma once

class PictureFactory;

// The pictures of the bus page, drawn in code at the size they are shown: the remote module
// ("ImageRTX4", 49 x 33) and the eleven channel kinds (80 x 50: "ImageDM", "ImageCP",
// "ImageEntreeNS", "ImageAlarmTech", "ImageDas", "ImageSirene", "ImageRelais", "ImageNonUtil",
// "ImageAlim", "ImageEntreeSys", "ImageSortieSys"). A channel's caption covers the top left of its
// picture, so each symbol sits in the lower part. Stateless.
class BusPictures {
public:
    static void Register(PictureFactory &pictures);
};
