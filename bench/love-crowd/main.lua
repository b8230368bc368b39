-- The still crowd of bench_crowd (10,000 tiles of 32x32 all in the 640x480 window, at the same places) drawn by
-- LÖVE from one SpriteBatch; it quits once its first frame is shown. bench/player_first_frame.py times it.
local SIDE, COUNT, W, H = 32, 10000, 640, 480

function love.run()
    -- The tile: orange, its diagonal transparent.
    local data = love.image.newImageData(SIDE, SIDE)
    data:mapPixel(function(x, y)
        if x == y then
            return 0, 0, 0, 0
        end
        return 200 / 255, 80 / 255, 40 / 255, 1
    end)
    local image = love.graphics.newImage(data)
    image:setFilter("nearest", "nearest")
    local batch = love.graphics.newSpriteBatch(image, COUNT, "static")
    -- The same 32-bit linear congruential draws as bench_crowd.
    local s = 12345
    local function next()
        -- 1103515245 in two halves: every product stays exact in a double.
        s = (((s * 16838) % 65536) * 65536 + s * 20077 + 12345) % 4294967296
        return math.floor(s / 256) % 16777216
    end
    for _ = 1, COUNT do
        local x = next() % (W - SIDE + 1)
        local y = next() % (H - SIDE + 1)
        batch:add(x, y)
    end
    return function()
        love.event.pump()
        love.graphics.clear(125 / 255, 125 / 255, 125 / 255)
        love.graphics.setBlendMode("alpha")
        love.graphics.draw(batch)
        love.graphics.present()
        return 0
    end
end
