-- The crowd of bench_crowd's start-up game for LÖVE: a window of the game's size, no vertical sync (as the
-- player under Xvfb), every module left as it is by default.
function love.conf(t)
    t.window.title = "crowd"
    t.window.width = 640
    t.window.height = 480
    t.window.vsync = 0
end
