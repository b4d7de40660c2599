import QtQuick
import QtMultimedia
import Velmorin

// The looping, muted background video behind the warming view: the nebula
// still at 0.55 from the start, the video fading in over it to 0.85 once its
// first frame is ready. No video when AppShell.loopVideo is empty
// (VELMORIN_NO_LOOP, or the file is missing); playback pauses while `motion`
// is off and stops when the view goes away.
Rectangle {
    id: root

    property bool motion: true
    property url source: AppShell.loopVideo

    color: Theme.ink

    Image {
        anchors.fill: parent
        source: Theme.nebulaImage
        // Decoded at the size shown rather than the picture's own 2K.
        sourceSize.width: root.width
        sourceSize.height: root.height
        fillMode: Image.PreserveAspectCrop
        opacity: 0.55
        asynchronous: true
        visible: status === Image.Ready
    }

    VideoOutput {
        id: video

        property bool shown: false

        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
        opacity: shown ? 0.85 : 0

        Behavior on opacity  {
            NumberAnimation {
                duration: 1200
            }
        }
    }

    Connections {
        function onVideoFrameChanged() {
            video.shown = true;
        }

        target: video.videoSink
        enabled: !video.shown
    }

    Loader {
        id: player

        // The player exists only while there is a video to play.
        active: String(root.source) !== ""
        sourceComponent: MediaPlayer {
            objectName: "nebulaLoopPlayer"
            loops: MediaPlayer.Infinite
            Component.onDestruction: stop()
        }
        // The player gets its source and output here, from outside its
        // component.
        onLoaded: {
            const loop = player.item as MediaPlayer;
            loop.source = root.source;
            loop.videoOutput = video;
            if (root.motion)
                loop.play();
        }
    }

    Connections {
        function onMotionChanged() {
            const loop = player.item as MediaPlayer;
            if (!loop)
                return;
            if (root.motion)
                loop.play();
            else
                loop.pause();
        }

        function onSourceChanged() {
            const loop = player.item as MediaPlayer;
            if (loop)
                loop.source = root.source;
        }

        target: root
    }
}
