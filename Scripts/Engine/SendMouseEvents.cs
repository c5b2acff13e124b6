namespace VexelEngine
{
    // Sends the mouse messages to the game objects under the pointer, once per frame from the
    // player loop. Every camera under the pointer looks for a hit in three channels of its
    // own: 0 the GUI elements of its GUI layer, 1 the 3D colliders, 2 the 2D colliders; a
    // later camera in the camera list overrides an earlier one in each channel. Per channel
    // and frame the messages come in this order: OnMouseDown, or OnMouseClick (released over
    // the object that got the press) then OnMouseUp, or OnMouseDrag (each frame the button is
    // held); then OnMouseExit, OnMouseEnter, OnMouseOver. A receiver without the method is
    // not reported. Main thread; the steady frame allocates nothing.
    internal class SendMouseEvents
    {
        struct MouseHit
        {
            public GameObject target;
            public Camera camera;

            public MouseHit(GameObject target, Camera camera)
            {
                this.target = target;
                this.camera = camera;
            }

            public void SendMessage(string name)
            {
                target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
            }

            // Set while both the target and the camera are live engine objects.
            public static implicit operator bool(MouseHit hit)
            {
                return hit.target != null && hit.camera != null;
            }

            public static bool Same(MouseHit lhs, MouseHit rhs)
            {
                return lhs.target == rhs.target && lhs.camera == rhs.camera;
            }
        }

        const int kChannelCount = 3;
        const int kGUILayerChannel = 0;
        const int kPhysicsChannel = 1;
        const int kPhysics2DChannel = 2;
        // Layer 2, "Ignore Raycast", never takes part.
        const int kIgnoreRaycastMask = 1 << 2;

        static readonly MouseHit[] s_LastHit = new MouseHit[kChannelCount];
        static readonly MouseHit[] s_MouseDownHit = new MouseHit[kChannelCount];
        static readonly MouseHit[] s_CurrentHit = new MouseHit[kChannelCount];
        static readonly RaycastHit2D[] s_MouseRayHits2D = new RaycastHit2D[1];
        // Replaced only when the number of cameras changes.
        static Camera[] s_Cameras;

        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
        {
            Vector3 mousePosition = Input.mousePosition;
            int camerasCount = Camera.allCamerasCount;
            if (s_Cameras == null || s_Cameras.Length != camerasCount)
                s_Cameras = new Camera[camerasCount];
            Camera.GetAllCameras(s_Cameras);

            for (int channel = 0; channel < kChannelCount; ++channel)
                s_CurrentHit[channel] = new MouseHit();

            if (mouseUsed == 0)
            {
                foreach (Camera camera in s_Cameras)
                    FindHits(camera, mousePosition, skipRTCameras != 0);
            }

            for (int channel = 0; channel < kChannelCount; ++channel)
                SendEvents(channel, s_CurrentHit[channel]);
        }

        static void FindHits(Camera camera, Vector3 mousePosition, bool skipRTCameras)
        {
            if (skipRTCameras && camera.targetTexture != null)
                return;
            if (!camera.pixelRect.Contains(mousePosition))
                return;

            // A camera without a GUI layer leaves the channel as it was.
            GUILayer layer = camera.GetComponent<GUILayer>();
            if (layer)
            {
                GUIElement element = layer.HitTest(mousePosition);
                s_CurrentHit[kGUILayerChannel] = element ? new MouseHit(element.gameObject, camera) : new MouseHit();
            }

            if (camera.eventMask == 0)
                return;

            Ray ray = camera.ScreenPointToRay(mousePosition);
            float directionZ = ray.direction.z;
            float distance = Mathf.Approximately(0.0f, directionZ)
                                 ? Mathf.Infinity
                                 : Mathf.Abs((camera.farClipPlane - camera.nearClipPlane) / directionZ);
            int layers = camera.cullingMask & camera.eventMask & ~kIgnoreRaycastMask;
            // Only a camera that clears the colour buffer hides what earlier cameras hit.
            CameraClearFlags clearFlags = camera.clearFlags;
            bool clearsColor = clearFlags == CameraClearFlags.Skybox || clearFlags == CameraClearFlags.SolidColor;

            RaycastHit hit;
            if (Physics.Raycast(ray, out hit, distance + 1.0f, layers))
            {
                Rigidbody body = hit.rigidbody;
                s_CurrentHit[kPhysicsChannel] =
                    new MouseHit(body ? body.gameObject : hit.collider.gameObject, camera);
            }
            else if (clearsColor)
            {
                s_CurrentHit[kPhysicsChannel] = new MouseHit();
            }

            if (Physics2D.GetRayIntersectionNonAlloc(ray, s_MouseRayHits2D, distance, layers) == 1)
            {
                RaycastHit2D hit2D = s_MouseRayHits2D[0];
                Rigidbody2D body2D = hit2D.rigidbody;
                s_CurrentHit[kPhysics2DChannel] =
                    new MouseHit(body2D ? body2D.gameObject : hit2D.collider.gameObject, camera);
            }
            else if (clearsColor)
            {
                s_CurrentHit[kPhysics2DChannel] = new MouseHit();
            }
        }

        static void SendEvents(int channel, MouseHit hit)
        {
            bool down = Input.GetMouseButtonDown(0);
            bool held = Input.GetMouseButton(0);

            if (down)
            {
                if (hit)
                {
                    s_MouseDownHit[channel] = hit;
                    s_MouseDownHit[channel].SendMessage("OnMouseDown");
                }
            }
            else if (!held)
            {
                // The release goes to the object that got the press, wherever the pointer is.
                if (s_MouseDownHit[channel])
                {
                    if (MouseHit.Same(hit, s_MouseDownHit[channel]))
                        s_MouseDownHit[channel].SendMessage("OnMouseClick");
                    s_MouseDownHit[channel].SendMessage("OnMouseUp");
                    s_MouseDownHit[channel] = new MouseHit();
                }
            }
            else if (s_MouseDownHit[channel])
            {
                s_MouseDownHit[channel].SendMessage("OnMouseDrag");
            }

            if (MouseHit.Same(hit, s_LastHit[channel]))
            {
                if (hit)
                    hit.SendMessage("OnMouseOver");
            }
            else
            {
                if (s_LastHit[channel])
                    s_LastHit[channel].SendMessage("OnMouseExit");
                if (hit)
                {
                    hit.SendMessage("OnMouseEnter");
                    hit.SendMessage("OnMouseOver");
                }
            }
            s_LastHit[channel] = hit;
        }
    }
}
