#include "EcsZoneChannelEditors.h"

#include "Classecs.h"
#include "Classvoietrans.h"
#include "Classzone.h"
#include "EditionECS.h"
#include "EditionZone.h"
#include "EditorHost.h"
#include "Editvoie.h"
#include "PictureFactory.h"
#include "Prompts.h"
#include "fb/Error.h"

namespace {

// Runs the node's dialog modally. A record that cannot be read is reported and opens nothing.
template <typename Dialog, typename Node> void runEditor(TAdresse &node, EditorHost &window)
{
    Node *element = nodeAs<Node>(&node);
    if (!element)
        return;
    try {
        Dialog dialog(window.DialogOwner(), *element, window);
        window.Ask().RunModal(dialog);
    } catch (const fb::Error &error) {
        window.ShowMessage(error.Message());
    }
}

} // namespace

void RegisterEcsZoneChannelEditors(EditorHost &window)
{
    window.Pictures().Register(TEditECS::kPortsPicture, TEditECS::kPortsPictureSize, TEditECS::DrawPorts);
    window.SetEditorOpener(NodeType::ECS, runEditor<TEditECS, TECS>);
    window.SetEditorOpener(NodeType::Zone, runEditor<TEditZone, TZone>);
    window.SetEditorOpener(NodeType::Voie, [](TAdresse &node, EditorHost &w) {
        const EditorHost::NodeToken token = w.TokenOf(node);
        runEditor<TFormEditVoie, TVoieTrans>(node, w);
        // The channel's picture and tree text follow what the dialog left, while it lives.
        if (TAdresse *edited = w.NodeOf(token))
            TAdresse::RefreshLabel(*edited);
    });
}
