/*
 * Passes the platform's rotation questions to the app controller and its rotation events to the
 * main view, which must exist when a rotation starts or ends.
 */
#include "Classes/Vexel/VexelVideoViewController.h"

#include "Classes/UI/Orientation.h"
#include "Classes/UI/VexelView.h"
#include "Classes/Vexel/AppController.h"
#include "Classes/Vexel/EngineFacade.h"

int32_t VexelVideoViewController::SupportedInterfaceOrientations()
{
    return m_Controller.SupportedInterfaceOrientations();
}

bool VexelVideoViewController::ShouldAutorotate()
{
    return m_Controller.ShouldAutorotate();
}

bool VexelVideoViewController::ShouldAutorotateToInterfaceOrientation(int32_t interfaceOrientation)
{
    return m_Controller.ShouldAutorotateToInterfaceOrientation(interfaceOrientation);
}

void VexelVideoViewController::WillRotateToInterfaceOrientation(int32_t interfaceOrientation)
{
    m_Controller.GetVexelView()->WillRotateTo(EngineOrientationFromInterface(interfaceOrientation));
}

void VexelVideoViewController::DidRotateFromInterfaceOrientation(int32_t)
{
    // The layout comes first, so that DidRotate runs on a view that already has its new
    // arrangement.
    VexelView& view = *m_Controller.GetVexelView();
    view.LayoutSubviews();
    view.DidRotate();
}

void VexelVideoViewController::ViewDidDisappear()
{
    // Unpauses the player without checking whether it was paused.
    m_Engine.SetPlayerPaused(false);
}
