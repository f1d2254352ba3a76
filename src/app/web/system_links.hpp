#pragma once
// The Systems list on the page: each card offers its system as a link, which the page writes as
// an address that opens it (#system=...) and copies to the clipboard, or shows to copy by hand
// where the browser does not allow that.
namespace orrery::web {

// Makes the list's cards offer their links; once, before the game's first frame.
void OfferSystemLinks();

}  // namespace orrery::web
