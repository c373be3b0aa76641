#pragma once

class PictureFactory;

// The rack page's pictures, drawn in code at the size the page shows them: the face of a function
// card for each kind ("ImageFctCp" ... "ImageFctAT", 190 x 38), the UGA card ("ImageUGA",
// 190 x 152), the four parts of the rack frame ("ImageRackTop", "ImageRackLeft", "ImageRackRight",
// "ImageRackBottom") and rack 1's two backgrounds ("Fond1", the panel's control face, and "Fond2",
// its supply plate). The caption and the indicator boxes are painted over them by the picture
// widgets, so each card leaves their places plain. Stateless.
class RackPictures {
public:
    static void Register(PictureFactory &factory);
};
